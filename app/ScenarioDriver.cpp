#include "ScenarioDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequestManager.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/UIQuery.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace quarrow {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kDefaultLimit = 60.0;

}  // namespace

ScenarioDriver::ScenarioDriver(HeadlessBackend& backend, std::string outDir, ScenarioHooks hooks, RunState state)
    : mBackend(backend), mOutDir(std::move(outDir)), mHooks(std::move(hooks)), mState(state) {
    // The first process starts a fresh file; processes after a restart add to it.
    mEvents = std::fopen((mOutDir + "/events.jsonl").c_str(), mState.run == 0 ? "w" : "a");
    if (!mEvents) Log::Error("[ScenarioDriver] cannot write " + mOutDir + "/events.jsonl");
    mLogListener = Log::AddListener([this](const std::string& message, const std::string&, LogType) {
        if (mCollecting) mLogLines.push_back(message);
    });
}

ScenarioDriver::~ScenarioDriver() {
    Log::RemoveListener(mLogListener);
    if (mEvents) std::fclose(mEvents);
}

double ScenarioDriver::Now() const { return mState.secondsBefore + Time::RealtimeSinceStartup(); }

void ScenarioDriver::RecordEvent(const std::string& sink, const std::string& call, const std::string& name,
                                 const std::string& paramsJson) {
    if (call == "event" && mCollecting) mDelivered.push_back(name);
    if (!mEvents) return;
    nlohmann::ordered_json line{{"t", std::round(Now() * 1000.0) / 1000.0}, {"run", mState.run}, {"sink", sink}, {"call", call}, {"name", name}};
    auto params = nlohmann::ordered_json::parse(paramsJson.empty() ? "{}" : paramsJson, nullptr, false);
    line["params"] = params.is_discarded() ? nlohmann::ordered_json::object() : params;
    const std::string text = line.dump();
    std::fprintf(mEvents, "%s\n", text.c_str());
    std::fflush(mEvents);  // a restart replaces the process without running destructors
}

void ScenarioDriver::Frame() { mBackend.RunFrame(kFrame); }

bool ScenarioDriver::RunUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = Time::RealtimeSinceStartup() + limitSeconds;
    while (!done()) {
        if (Time::RealtimeSinceStartup() >= end) return false;
        Frame();
    }
    return true;
}

namespace {

// Screen fractions from the top-left to pointer pixels from the bottom-left.
Vector2 FromFractions(double x, double y) {
    return {static_cast<float>(x * Screen::Width()), static_cast<float>((1.0 - y) * Screen::Height())};
}

}  // namespace

bool ScenarioDriver::Stroke(const std::vector<Vector2>& points, std::string& why) {
    if (points.empty()) {
        why = "there is no stroke to draw on this level";
        return false;
    }
    // About one second in all, each segment given frames by its share of the length; every corner is
    // a frame of its own, so a stroke through points on small targets cannot step over one.
    constexpr int kFrames = 60;
    double total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
    Input::QueuePointer(points.front(), true);
    Frame();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector2 a = points[i - 1], b = points[i];
        const double share = total > 0 ? glm::length(b - a) / total : 1.0 / static_cast<double>(points.size() - 1);
        const int n = std::max(1, static_cast<int>(std::lround(kFrames * share)));
        for (int k = 1; k <= n; ++k) {
            Input::QueuePointer(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)), true);
            Frame();
        }
    }
    if (points.size() == 1) {
        for (int k = 0; k < kFrames; ++k) {
            Input::QueuePointer(points.front(), true);
            Frame();
        }
    }
    Input::QueuePointer(points.back(), false);
    Frame();
    return true;
}

bool ScenarioDriver::Tap(const std::string& name, std::string& why) {
    GameObject* go = UIQuery::FindVisible(name);
    if (!go) {
        why = "no active, visible UI object named \"" + name + "\"";
        return false;
    }
    const auto centre = UIQuery::ScreenCenterOf(go);
    if (!centre) {
        why = "\"" + name + "\" has no rectangle on screen";
        return false;
    }
    Input::QueuePointer(*centre, true);
    Frame();
    Input::QueuePointer(*centre, false);
    Frame();
    return true;
}

bool ScenarioDriver::Execute(const ScriptCommand& cmd, std::string& why) {
    const std::string& v = cmd.verb;
    const auto& a = cmd.args;
    auto limit = [&](std::size_t index) { return a.size() > index ? *ScenarioScript::ParseDuration(a[index]) : kDefaultLimit; };
    if (v == "wait") {
        const double seconds = *ScenarioScript::ParseDuration(a[0]);
        const double end = Time::RealtimeSinceStartup() + seconds - 1e-9;
        while (Time::RealtimeSinceStartup() < end) Frame();
        return true;
    }
    if (v == "frames") {
        const auto n = static_cast<long long>(*ScenarioScript::ParseNumber(a[0]));
        for (long long i = 0; i < n; ++i) Frame();
        return true;
    }
    if (v == "until-event") {
        mDelivered.clear();
        const std::string name = a[0];
        mCollecting = true;
        const bool seen = RunUntil([&] { return std::find(mDelivered.begin(), mDelivered.end(), name) != mDelivered.end(); }, limit(1));
        mCollecting = false;
        mDelivered.clear();
        if (seen) return true;
        why = "event \"" + name + "\" was not delivered within " + std::to_string(static_cast<int>(limit(1))) + " s";
        return false;
    }
    if (v == "until-log") {
        mLogLines.clear();
        const std::string text = a[0];
        auto seen = [&] {
            for (const auto& l : mLogLines) {
                if (l.find(text) != std::string::npos) return true;
            }
            return false;
        };
        mCollecting = true;
        const bool found = RunUntil(seen, limit(1));
        mCollecting = false;
        mLogLines.clear();
        if (found) return true;
        why = "no log line containing \"" + text + "\" within " + std::to_string(static_cast<int>(limit(1))) + " s";
        return false;
    }
    if (v == "until-level" || v == "expect-level") {
        if (!mHooks.currentLevel || !mHooks.levelAcceptsStrokes) {
            why = "the game does not report its level yet";
            return false;
        }
        const int level = static_cast<int>(*ScenarioScript::ParseNumber(a[0]));
        if (v == "expect-level") {
            if (mHooks.currentLevel() == level) return true;
            why = "the level is " + std::to_string(mHooks.currentLevel()) + ", not " + a[0];
            return false;
        }
        if (RunUntil([&] { return mHooks.currentLevel() == level && mHooks.levelAcceptsStrokes(); }, limit(1))) return true;
        why = "level " + a[0] + " did not accept strokes within " + std::to_string(static_cast<int>(limit(1))) +
              " s (the level is " + std::to_string(mHooks.currentLevel()) + ")";
        return false;
    }
    if (v == "tap") return Tap(a[0], why);
    if (v == "down" || v == "move") {
        Input::QueuePointer(FromFractions(*ScenarioScript::ParseNumber(a[0]), *ScenarioScript::ParseNumber(a[1])), true);
        Frame();
        return true;
    }
    if (v == "up") {
        Input::QueuePointer(Input::PointerPosition(), false);
        Frame();
        return true;
    }
    if (v == "solve" || v == "miss") {
        const auto& hook = v == "solve" ? mHooks.solveStroke : mHooks.missStroke;
        if (!hook) {
            why = "the game offers no " + v + " stroke yet";
            return false;
        }
        return Stroke(hook(), why);
    }
    if (v == "focus") {
        World::SendApplicationFocus(a[0] == "gain");
        return true;
    }
    if (v == "pause" || v == "resume") {
        World::SendApplicationPause(v == "pause");
        return true;
    }
    if (v == "clock") {
        Clock::AdvanceSeconds(*ScenarioScript::ParseDuration(a[0].substr(1)));
        return true;
    }
    if (v == "net") {
        WebRequestManager::SetNetworkEnabled(a[0] == "on");
        return true;
    }
    if (v == "screenshot") {
        if (mBackend.Screenshot(mOutDir + "/" + a[0] + ".png")) return true;
        why = "the screenshot could not be written";
        return false;
    }
    if (v == "ad") {
        if (!mHooks.answerAd) {
            why = "the game shows no ads yet";
            return false;
        }
        return mHooks.answerAd(a[0], why);
    }
    why = "command \"" + v + "\" is not handled";
    return false;
}

int ScenarioDriver::Run(const ScenarioScript& script, std::string& error) {
    const auto& commands = script.Commands();
    for (std::size_t i = mState.firstCommand; i < commands.size(); ++i) {
        const ScriptCommand& cmd = commands[i];
        if (cmd.verb == "restart") {
            if (!mRestarter) {
                error = "script line " + std::to_string(cmd.line) + ": restart is not available here";
                return 1;
            }
            RunState next{mState.run + 1, Now(), i + 1};
            mRestarter(next);  // does not return when it works
            error = "script line " + std::to_string(cmd.line) + ": the process could not be restarted";
            return 1;
        }
        std::string why;
        if (!Execute(cmd, why)) {
            error = "script line " + std::to_string(cmd.line) + ": " + why;
            return 1;
        }
    }
    return 0;
}

}  // namespace quarrow
