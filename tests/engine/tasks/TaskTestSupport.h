#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine::testing {

/// Drives the task scheduler on a hand-moved clock, keeps the log quiet and records its errors.
class TaskFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineModules::ResetAll();
        Log::SetConsoleEnabled(false);
        Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
            if (type != LogType::Info) mErrors.push_back(message);
        });
        sNow = 100.0;
        TaskScheduler::SetTimeSource([] { return sNow; });
    }
    void TearDown() override { EngineModules::ResetAll(); }

    /// Moves the clock on and pumps once.
    static void Advance(double seconds) {
        sNow += seconds;
        TaskScheduler::Pump();
    }

    static inline double sNow = 0;
    std::vector<std::string> mErrors;
};

}  // namespace engine::testing
