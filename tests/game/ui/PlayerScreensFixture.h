#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreensTestSupport.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "ui/UIScreenBuilder.h"

namespace quarrow::test {

/// The main canvas as a player meets it, from the engine's reset: the shipped configuration, a fresh
/// game state on a simulated clock, the event pipeline with a recording sink, a recording device
/// bridge, build settings with the published addresses, and taps and the back key as the player gives
/// them. Log lines are kept.
class PlayerScreensFixture : public ScreensFixture {
protected:
    static constexpr std::int64_t kStartTicks = 639000000000000000;  // a day in 2025

    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Log::SetConsoleEnabled(false);
        engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) { log.push_back(m); });
        engine::Clock::UseSimulated(kStartTicks);
        bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        bridge->Language = "en";
        sdk::PlatformBridge::Set(bridge);
        brenlow::game::BuildSettings settings;
        settings.privacyPolicyURL = "https://quarrow.example.com";
        settings.socialAccountName = "quarrow_game";
        settings.socialProfileURL = "https://social.example.com/quarrow_game";
        brenlow::game::BuildSettings::Set(settings);
        auto* analyticsGo = engine::GameObject::Create("GameEventsAnalyticsManager");
        analytics = analyticsGo->AddComponent<brenlow::analytics::gameevents::GameEventsAnalyticsManager>();
        analytics->SetupDI({&sink});
        auto started = analytics->InitService(engine::CancellationToken::None);
        Play(0.05);
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        sink.events.clear();
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        if (!mConfigRoot.empty()) std::filesystem::remove_all(mConfigRoot);
    }

    /// From now on the configuration is the shipped one with `member` set to `value`, read from a
    /// package folder of its own (the canvas keeps the pictures, fonts and texts it was built with).
    void UseConfigWith(const std::string& member, int value) {
        std::ifstream in(std::string(QUARROW_SOURCE_DIR) + "/assets/platforms/android/GameConfig.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::ordered_json config = nlohmann::ordered_json::parse(text.str());
        config[member] = value;
        mConfigRoot = std::filesystem::temp_directory_path() / ("quarrow_config_" + std::to_string(::getpid()));
        std::filesystem::create_directories(mConfigRoot / "assets/platforms/android");
        std::ofstream(mConfigRoot / "assets/platforms/android/GameConfig.json") << config.dump(2);
        engine::Application::SetDataPath(mConfigRoot.string());
        brenlow::game::GlobalGameData::ResetState();
    }
    /// A finger tap in the middle of `go`.
    static void TapAt(engine::GameObject* go) {
        const engine::Rect r = static_cast<engine::RectTransform*>(go->GetTransform())->GetWorldRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::QueuePointer(at, true);
        Frame();
        engine::Input::QueuePointer(at, false);
        Frame();
    }
    /// The platform's back action: Escape down and up.
    static void Back() {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        Frame();
    }
    /// The events of one name the pipeline delivered.
    std::vector<const RecordingSink::Received*> Events(const std::string& name) const {
        std::vector<const RecordingSink::Received*> out;
        for (const auto& e : sink.events)
            if (brenlow::analytics::gameevents::GameEventsNamesName(e.name) == name) out.push_back(&e);
        return out;
    }
    /// Log lines holding `part`.
    int LogLines(const std::string& part) const {
        int n = 0;
        for (const std::string& l : log) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    RecordingSink sink;
    brenlow::analytics::gameevents::GameEventsAnalyticsManager* analytics = nullptr;
    std::shared_ptr<sdk::RecordingPlatformBridge> bridge;
    brenlow::ui::MainCanvasParts parts;
    std::vector<std::string> log;

private:
    std::filesystem::path mConfigRoot;
};

}  // namespace quarrow::test
