/*
 * Drives the game one fixed step at a time from script commands and logs delivered calls as JSON
 * lines. Run calls each command's bound action, which calls back into the operations here; those
 * queue input and move time on through Frame. While a wait is running, RecordEvent and the log
 * listener fill two lists that the wait's condition scans between frames. A restart hands the run
 * number, the elapsed time and the next command index to the following process, so these must be
 * right before the restarter is called.
 */
#include "ScenarioDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "ScreenObjects.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UIQuery.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace quarrow {

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Appends `text` as a JSON string (bytes that are not UTF-8 as U+FFFD).
void AppendString(std::string& out, const std::string& text) {
    // The library's default handler throws on text that is not valid UTF-8, which would end the
    // run over one odd byte in a name.
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends a call's parameters as one JSON object. The stand-ins write them as compact objects: such a
// text is only checked (in one pass, no document built) and written as it is; any other text is read
// with the engine's parser and written again, and what is no object becomes {}.
void AppendParams(std::string& out, const std::string& params) {
    const std::size_t first = params.find_first_not_of(" \t");
    if (first == std::string::npos) {
        out += "{}";
        return;
    }
    // JSON allows line breaks between tokens, so a valid object could still spread over several
    // lines and break the one-record-a-line format. Such text takes the parser path below.
    const bool oneLine = params.find_first_of("\r\n") == std::string::npos;
    if (params[first] == '{' && oneLine && nlohmann::json::accept(params)) {
        out += params;
        return;
    }
    const std::optional<OrderedJson> value = JsonRecord::Parse(params);
    out += value && value->is_object() ? JsonRecord::Dump(*value) : std::string("{}");
}

}  // namespace

ScenarioDriver::ScenarioDriver(HeadlessBackend& backend, std::string outDir, ScenarioHooks hooks, RunState state)
    : mBackend(backend), mOutDir(std::move(outDir)), mHooks(std::move(hooks)), mState(state) {
    // The first process starts a fresh file; processes after a restart add to it.
    // A regular file only, never through a link (the output folder is often inside the data folder).
    std::string why;
    // Truncation is decided by these flags, since fdopen does not truncate even with "w". Run 0
    // therefore empties the file, and run 1 onwards appends.
    const int fd = Files::OpenRegular(mOutDir + "/events.jsonl", O_WRONLY | O_CREAT | (mState.run == 0 ? O_TRUNC : O_APPEND), why);
    mEvents = fd >= 0 ? ::fdopen(fd, mState.run == 0 ? "w" : "a") : nullptr;
    // Once fdopen succeeds the stream owns the descriptor and fclose closes it; when it fails the
    // descriptor is still ours to close.
    if (fd >= 0 && !mEvents) ::close(fd);
    if (!mEvents) Log::Error("[ScenarioDriver] cannot write " + mOutDir + "/events.jsonl");
    mLogListener = Log::AddListener([this](const std::string& message, const std::string&, LogType) {
        if (mCollecting) mLogLines.push_back(message);
    });
}

ScenarioDriver::~ScenarioDriver() {
    // The listener captures this, so it has to be gone before the members it touches are
    // destroyed.
    Log::RemoveListener(mLogListener);
    if (mEvents) std::fclose(mEvents);
}

std::string ScenarioDriver::SecondsText(double seconds) {
    char text[32];
    // %g drops trailing zeros but keeps six significant digits, so 86400 reads "86400 s" while
    // 1234567 reads "1.23457e+06 s".
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

double ScenarioDriver::Now() const { return mState.secondsBefore + Time::RealtimeSinceStartup(); }

void ScenarioDriver::RecordEvent(const std::string& sink, const std::string& call, const std::string& name,
                                 const std::string& paramsJson) {
    // Collected before the file check, so waiting for an event works even when events.jsonl could
    // not be opened.
    if (mCollecting) mDelivered.push_back({sink, call, name});
    // The level is read at the moment of delivery, because the game may have moved on by the time
    // a command asks for it.
    if (call == "event" && name == "level_start" && mHooks.currentLevel) mStartedLevel = mHooks.currentLevel();
    if (!mEvents) return;
    std::string& line = mLine;
    line.clear();
    line += "{\"t\":";
    // Rounded to milliseconds: 1.23456 is written as 1.235.
    line += nlohmann::json(std::round(Now() * 1000.0) / 1000.0).dump();
    line += ",\"run\":";
    line += std::to_string(mState.run);
    line += ",\"sink\":";
    AppendString(line, sink);
    line += ",\"call\":";
    AppendString(line, call);
    line += ",\"name\":";
    AppendString(line, name);
    line += ",\"params\":";
    AppendParams(line, paramsJson);
    line += "}\n";
    std::fwrite(line.data(), 1, line.size(), mEvents);
    std::fflush(mEvents);  // a restart replaces the process without running destructors
}

void ScenarioDriver::Frame() { mBackend.RunFrame(kFrame); }

bool ScenarioDriver::RunUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = Time::RealtimeSinceStartup() + limitSeconds;
    // The condition is tested before the clock, so one that already holds costs no frame, and one
    // that comes true in the last frame still counts as success.
    while (!done()) {
        if (Time::RealtimeSinceStartup() >= end) return false;
        Frame();
    }
    return true;
}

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
        // When all points coincide the total is 0 and the shares cannot be computed by length, so
        // the segments split the time equally.
        const double share = total > 0 ? glm::length(b - a) / total : 1.0 / static_cast<double>(points.size() - 1);
        // Segments of 300 and 100 pixels get shares 0.75 and 0.25, thus 45 and 15 frames. The
        // minimum of one frame makes even a tiny segment land on its end point, so a stroke with
        // many short segments can take more than 60 frames.
        const int n = std::max(1, static_cast<int>(std::lround(kFrames * share)));
        for (int k = 1; k <= n; ++k) {
            Input::QueuePointer(a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)), true);
            Frame();
        }
    }
    // A single point has no segments and the loop above does nothing, so the press is held in
    // place for the same second.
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
    // The press has had a frame of its own by now, so press and release reach the game in separate
    // frames.
    Input::QueuePointer(*centre, false);
    Frame();
    return true;
}

bool ScenarioDriver::Type(const std::string& name, const std::string& text, std::string& why) {
    ITextReceiver* receiver = ScreenObjects::TextReceiver(name);
    if (!receiver) {
        why = "no active object named \"" + name + "\" takes text";
        return false;
    }
    Input::SetTextFocus(receiver);
    Input::QueueText(text);
    Frame();
    return true;
}

bool ScenarioDriver::Screenshot(const std::string& fileName, std::string& why) {
    if (mBackend.Screenshot(mOutDir + "/" + fileName + ".png")) return true;
    why = "the screenshot could not be written";
    return false;
}

bool ScenarioDriver::Restart(std::string& why) {
    if (!mRestarter) {
        why = "restart is not available here";
        return false;
    }
    // Now() already includes the time of earlier processes, so the sum carries over each restart.
    // The index is one past the current command; resuming at the restart itself would loop
    // forever. Restarting at index 4 of run 0 gives run 1 from index 5.
    RunState next{mState.run + 1, Now(), mCurrent + 1};
    mRestarter(next);  // does not return when it works
    why = "the process could not be restarted";
    return false;
}

void ScenarioDriver::Wait(double seconds) {
    // Adding 1/60 repeatedly can end a hair below the target through rounding; the small allowance
    // keeps that from costing an extra frame. A wait of zero runs no frame.
    const double end = Time::RealtimeSinceStartup() + seconds - 1e-9;
    while (Time::RealtimeSinceStartup() < end) Frame();
}

bool ScenarioDriver::WaitForEvent(const EventPattern& pattern, double limitSeconds, std::string& why) {
    // Cleared before collecting starts, so a call delivered before this wait cannot satisfy it.
    mDelivered.clear();
    mCollecting = true;
    const bool seen = RunUntil(
        [&] {
            return std::any_of(mDelivered.begin(), mDelivered.end(),
                               [&](const Delivered& d) { return pattern.Matches(d.sink, d.call, d.name); });
        },
        limitSeconds);
    mCollecting = false;
    mDelivered.clear();
    if (seen) return true;
    why = "event \"" + pattern.Text() + "\" was not delivered within " + SecondsText(limitSeconds);
    return false;
}

bool ScenarioDriver::WaitForLog(const std::string& text, double limitSeconds, std::string& why) {
    // Both kinds of wait share mCollecting, so an earlier event wait may have left log lines here;
    // without this clear they would count as new.
    mLogLines.clear();
    auto seen = [&] {
        return std::any_of(mLogLines.begin(), mLogLines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    mCollecting = true;
    const bool found = RunUntil(seen, limitSeconds);
    mCollecting = false;
    mLogLines.clear();
    if (found) return true;
    why = "no log line containing \"" + text + "\" within " + SecondsText(limitSeconds);
    return false;
}

int ScenarioDriver::Run(const ScenarioScript& script, std::string& error) {
    const auto& commands = script.Commands();
    // After a restart that was the script's last command the start index equals the size, so the
    // loop is skipped and the run succeeds.
    for (std::size_t i = mState.firstCommand; i < commands.size(); ++i) {
        const ScriptCommand& cmd = commands[i];
        // Restart reads this to work out where the next process resumes.
        mCurrent = i;
        std::string why;
        if (!cmd.run) why = "command \"" + cmd.verb + "\" has nothing to run";
        // The check for an empty action comes first because calling an empty std::function throws.
        // The first failing command ends the script.
        if (!cmd.run || !cmd.run(*this, why)) {
            error = "script line " + std::to_string(cmd.line) + ": " + why;
            return 1;
        }
    }
    return 0;
}

}  // namespace quarrow
