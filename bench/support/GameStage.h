#pragma once
// The whole game, headless, started as the launcher starts it (engine modules, preferences, the software
// renderer, the game's boot) on a fresh data folder, and run until a level takes strokes. Benchmarks that
// measure what a player's frame costs stand on it.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "GameHooks.h"
#include "ScenarioHooks.h"
#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "scenes/GameBoot.h"

namespace bench {

class GameStage {
public:
    bool StartOnly(int level = 1) {
        namespace fs = std::filesystem;
        engine::Log::SetConsoleEnabled(false);
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        mData = fs::temp_directory_path() / ("quarrow-stage-" + std::to_string(::getpid()));
        fs::remove_all(mData);
        fs::create_directories(mData);
        engine::Application::SetPersistentDataPath(mData.string());
        engine::Clock::UseSimulated(engine::DateTime::ParseIso8601("2026-12-23T10:00:00Z")->Ticks());
        engine::EngineModules::RegisterAll();
        engine::EngineModules::InstallAll();
        engine::PlayerPrefs::Open((mData / "prefs.sqlite").string());
        engine::PlayerPrefs::SetInt("bernlow_quarrow_level", level);
        engine::PlayerPrefs::Save();
        if (!mBackend.Init()) return false;
        if (!quarrow::GameBoot::Start("")) return false;
        quarrow::GameHooks::Fill(mHooks);
        return true;
    }

    /// Starts the game on a fresh data folder with `level` saved as the level to play; false when the
    /// game does not reach that level taking strokes within a minute of simulated time.
    bool Start(int level) {
        if (!StartOnly(level)) return false;
        for (int i = 0; i < 3600; ++i) {
            mBackend.RunFrame(1.0 / 60.0);
            if (mHooks.currentLevel() == level && mHooks.levelAcceptsStrokes()) {
                // A few more frames, so the level's entrance animations have ended.
                for (int k = 0; k < 120; ++k) mBackend.RunFrame(1.0 / 60.0);
                return true;
            }
        }
        return false;
    }

    /// Ends the game and removes its data folder.
    void Stop() {
        quarrow::GameBoot::Stop();
        mBackend.Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(mData, ec);
    }

    engine::HeadlessBackend& Backend() { return mBackend; }
    const quarrow::ScenarioHooks& Hooks() const { return mHooks; }

private:
    engine::HeadlessBackend mBackend;
    quarrow::ScenarioHooks mHooks;
    std::filesystem::path mData;
};

}  // namespace bench
