#pragma once

// What the tests of the partner SDK stand-ins share: a folder of their own, the log kept, a
// simulated clock, frames that move real time on, the lines of an outbox, and a child process that
// dies without running a destructor, as a killed game does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/time/Clock.h"
#include "sdk/delivery/ServiceRecord.h"
#include "support/ChildProcess.h"

namespace standin_test {

class StandInFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::Log::SetConsoleEnabled(false);
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) {
            log.push_back(m);
        });
        dir = std::filesystem::temp_directory_path() /
              ("quarrow_standin_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Clock::UseSimulated(639000000000000000);
    }
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        engine::EngineModules::ResetAll();
        std::filesystem::remove_all(dir);
    }

    /// Runs frames of 1/60 s for `seconds`.
    static void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine::FrameLoop::RunFrame(1.0 / 60);
    }
    /// The outbox's lines, parsed.
    static std::vector<engine::OrderedJson> Lines(const std::filesystem::path& outbox) {
        std::string text;
        engine::Files::ReadAll(outbox.string(), text);
        std::vector<engine::OrderedJson> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            if (auto json = engine::JsonRecord::Parse(text.substr(start, end - start))) lines.push_back(*json);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    /// "call" or "call:name" (when the name is not the call) of each line, in order.
    static std::vector<std::string> Calls(const std::vector<engine::OrderedJson>& lines) {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            const std::string call = l.value("call", ""), name = l.value("name", "");
            out.push_back(call == name ? call : call + ":" + name);
        }
        return out;
    }
    /// The same of the records an observer saw.
    static std::vector<std::string> Calls(const std::vector<sdk::ServiceRecord>& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r.Call == r.Name ? r.Call : r.Call + ":" + r.Name);
        return out;
    }
    /// True when some kept log line contains `part`.
    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    /// Every byte the stand-in left in the folder (outboxes, queues, hand-over files).
    std::string AllFiles() const {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            std::string text;
            if (e.is_regular_file() && engine::Files::ReadAll(e.path().string(), text)) all += text;
        }
        return all;
    }
    /// Runs `body` in a child process that ends at once afterwards, running no destructor.
    static void InADyingProcess(const std::function<void()>& body) {
        ASSERT_TRUE(quarrow::test::ChildProcess::RunDying(body));
    }

    std::filesystem::path dir;
    std::vector<std::string> log;

private:
    std::uint64_t mListener = 0;
};

}  // namespace standin_test
