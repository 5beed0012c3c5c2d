#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/state/GameConfig.h"
#include "game/state/GlobalGameData.h"
#include "game/state/RoutinerInstance.h"
#include "ads/ApplovinMaxAdsProvider.h"
#include "sdk/mediation/DesktopMediationSdk.h"
#include "services/GDPRManager.h"

namespace startup_test {

/// A package folder of its own with a configuration and catalogue blocks, a clean game state,
/// in-memory preferences, a simulated clock and every log line kept.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Log::SetConsoleEnabled(false);
        mRoot = std::filesystem::temp_directory_path() /
                ("quarrow_startup_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "assets/platforms/android/diffs");
        engine::Application::SetDataPath(mRoot.string());
        engine::Application::SetVersion("1.0.0");
        engine::Clock::UseSimulated(638000000000000000LL);  // a day in 2022
        // A mediation SDK of this test's own, writing into its folder.
        brenlow::ads::ApplovinMaxAdsProvider::SetSdk(
            std::make_shared<sdk::DesktopMediationSdk>(sdk::MediationSettings(), (mRoot / "mediation_outbox.jsonl").string()));
        engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) { mLines.push_back(m); });
    }
    void TearDown() override {
        engine::EngineModules::ResetAll();
        std::filesystem::remove_all(mRoot);
    }

public:
    /// Writes a text resource of the test package (path without extension).
    void WriteResource(const std::string& path, const std::string& text) {
        const auto file = mRoot / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// Writes catalogue blocks for levels 1..count with scenes "s<n>", tutorial levels 1..tutorials.
    void WriteCatalogue(int count, int tutorials = 0, const std::string& extraFields = "") {
        for (int first = 1; first <= count; first += 50) {
            std::string text = "{\"LevelsDiff\": [\n";
            for (int lvl = first; lvl < first + 50 && lvl <= count; ++lvl) {
                text += std::string(lvl > first ? ",\n" : "") + "{\"lvl\":" + std::to_string(lvl) + ",\"scene\":\"s" +
                        std::to_string(lvl) + "\",\"tutorlevel\":" + (lvl <= tutorials ? "1" : "0") + extraFields + "}";
            }
            text += "\n]}";
            WriteResource("platforms/android/diffs/LevelSettings_" + std::to_string(first) + "_" +
                              std::to_string(first + 49),
                          text);
        }
    }
    /// Writes the configuration document.
    void WriteConfig(const std::string& json) { WriteResource("platforms/android/GameConfig", json); }

protected:
    /// Starts GlobalGameData::Init and runs frames until it has called back.
    void InitState() {
        bool done = false;
        brenlow::game::GlobalGameData::Init([&done] { done = true; });
        for (int i = 0; i < 5 && !done; ++i) engine::FrameLoop::RunFrames(1);
        ASSERT_TRUE(done);
    }
    /// Forgets the process (not the stored preferences), as a restart does.
    void Restart() {
        brenlow::game::RoutinerInstance::ClearAll();
        brenlow::game::GlobalGameData::ResetState();
    }

    /// Number of kept log lines containing `part`.
    int CountLines(const std::string& part) const {
        return static_cast<int>(std::count_if(mLines.begin(), mLines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    /// The kept lines containing `part`, in order.
    std::vector<std::string> Lines(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : mLines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }

    std::filesystem::path mRoot;
    std::vector<std::string> mLines;
};

}  // namespace startup_test
