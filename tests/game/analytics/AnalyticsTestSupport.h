/*
 * Supplies what analytics tests share: a sink that records events, a sink that throws, and a
 * fixture that resets the engine around each test. A test builds a manager with MakeManager, runs
 * its initialisation with Start, and posts events through the manager's static methods. What comes
 * out is then read from the sink's events, and from mLog by way of CountLog.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"
#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace quarrow::test {

/// A sink that keeps every event it is handed.
class RecordingSink : public brenlow::analytics::gameevents::IGameEventsAnalytics {
public:
    // Keeps its own copies of both maps, so a test can look at them long after SendEvent has
    // returned.
    struct Received {
        brenlow::analytics::gameevents::GameEventsNames name;
        engine::ParamMap parameters;
        engine::ParamMap additional;
    };
    std::vector<Received> events;

    void SendEvent(brenlow::analytics::gameevents::GameEventsNames name, const engine::ParamMap& parameters,
                   const engine::ParamMap& additional) override {
        events.push_back({name, parameters, additional});
    }
    /// The names received, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.emplace_back(brenlow::analytics::gameevents::GameEventsNamesName(e.name));
        return names;
    }
};

/// A sink that fails on every event.
class ThrowingSink : public brenlow::analytics::gameevents::IGameEventsAnalytics {
public:
    int calls = 0;
    void SendEvent(brenlow::analytics::gameevents::GameEventsNames, const engine::ParamMap&,
                   const engine::ParamMap&) override {
        // Counted before the throw, so a test can tell that the sink was reached although the call
        // never returns normally.
        ++calls;
        throw std::runtime_error("sink is down");
    }
};

/// Fresh world, frames, prefs (in memory), a simulated clock and a captured log for each test.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the install, so the modules do not start with what an earlier
        // test in the same process left behind.
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Log::SetConsoleEnabled(false);
        // The listener writes into this fixture, so it must not be called once the fixture is
        // gone.
        engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType t) { mLog.push_back({m, t}); });
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        engine::Clock::UseSimulated(639000000000000000);
        // Reads mCohort at the moment of the call and returns a copy, so a test can change the
        // cohort text between two events.
        brenlow::analytics::gameevents::GameEventsAnalyticsManager::SetCohortTextSource([this] { return mCohort; });
    }
    void TearDown() override { engine::EngineModules::ResetAll(); }

    /// A manager on a new object, with the given sinks.
    brenlow::analytics::gameevents::GameEventsAnalyticsManager* MakeManager(
        std::vector<brenlow::analytics::gameevents::IGameEventsAnalytics*> sinks) {
        auto* go = engine::GameObject::Create("GameEventsAnalyticsManager");
        auto* manager = go->AddComponent<brenlow::analytics::gameevents::GameEventsAnalyticsManager>();
        // The manager gets raw pointers, so a sink must stay alive for as long as events may still
        // be delivered to it.
        manager->SetupDI(std::move(sinks));
        return manager;
    }
    /// Starts the pipeline and runs the frames its start takes.
    engine::Task<void> Start(brenlow::analytics::gameevents::GameEventsAnalyticsManager* manager) {
        auto task = manager->InitService(engine::CancellationToken::None);
        // Initialisation waits for a frame; without these the returned task would still be
        // pending.
        engine::FrameLoop::RunFrames(2);
        return task;
    }
    /// Log lines of a level containing `part`.
    int CountLog(engine::LogType type, const std::string& part) const {
        int n = 0;
        for (const auto& [m, t] : mLog)
            if (t == type && m.find(part) != std::string::npos) ++n;
        return n;
    }

    std::string mCohort;
    std::vector<std::pair<std::string, engine::LogType>> mLog;
};

}  // namespace quarrow::test
