#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EventPattern.h"
#include "ScenarioHooks.h"
#include "ScenarioScript.h"

namespace engine {
class HeadlessBackend;
}

namespace quarrow {

/// Runs a scenario script against the headless game and writes what the outside world would see:
/// OUT/events.jsonl (every call the SDK stand-ins deliver, whatever their sink), screenshots, and,
/// through the launcher, log.txt and state.json. `restart` ends the process on the spot and starts it
/// again on the same data folder, resuming the script at the next line. The verbs themselves are the
/// rows of ScenarioVerbs; the driver offers the operations they are made of.
class ScenarioDriver {
public:
    /// Where a run stands: its number (0 for the first process), the simulated seconds that earlier
    /// processes of this run already spent, and the script line to start from.
    struct RunState {
        int run = 0;
        double secondsBefore = 0;
        std::size_t firstCommand = 0;
    };
    /// How to start the process again for `restart` (the launcher builds the new argument list).
    using Restarter = std::function<void(const RunState& next)>;
    /// Seconds an until-verb waits when the script names no limit.
    static constexpr double kDefaultLimit = 60.0;

    ScenarioDriver(engine::HeadlessBackend& backend, std::string outDir, ScenarioHooks hooks, RunState state);
    ~ScenarioDriver();
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;

    /// Sets what `restart` calls; it must not return (it replaces the process).
    void SetRestarter(Restarter restarter) { mRestarter = std::move(restarter); }
    /// Runs the script from the run state's first command. 0 at the end; otherwise 1 with `error`
    /// set to "script line K: <reason>".
    int Run(const ScenarioScript& script, std::string& error);
    /// Simulated seconds since the first start of this run.
    double Now() const;
    /// A time limit as messages write it: "60 s", "0.5 s".
    static std::string SecondsText(double seconds);
    /// What the game answers (level, strokes, ads).
    const ScenarioHooks& Hooks() const { return mHooks; }

    /// One line of events.jsonl for a call an SDK stand-in delivered (every sink reports through this).
    /// An analytics event "level_start" also marks the game's current level as started.
    void RecordEvent(const std::string& sink, const std::string& call, const std::string& name, const std::string& paramsJson);
    /// The level the game was at when this process last delivered an analytics event "level_start";
    /// none before the first (a level has really started only once its start event is sent).
    std::optional<int> StartedLevel() const { return mStartedLevel; }

    /// Runs one frame of 1/60 s.
    void Frame();
    /// Runs frames until `seconds` of simulated time have passed.
    void Wait(double seconds);
    /// Runs frames until `done` holds (true) or `limitSeconds` of simulated time pass (false).
    bool RunUntil(const std::function<bool()>& done, double limitSeconds);
    /// Runs frames until a call matching `pattern` is delivered after the wait began; false with `why`
    /// when none comes within `limitSeconds`.
    bool WaitForEvent(const EventPattern& pattern, double limitSeconds, std::string& why);
    /// Runs frames until a log line containing `text` is written after the wait began; false with `why`.
    bool WaitForLog(const std::string& text, double limitSeconds, std::string& why);
    /// Presses at the first screen point, moves through the others over about a second (every point
    /// is a frame of its own) and releases; false with `why` for an empty stroke.
    bool Stroke(const std::vector<engine::Vector2>& points, std::string& why);
    /// Presses and releases at the centre of the active, visible UI object `name`; false with `why`.
    bool Tap(const std::string& name, std::string& why);
    /// Gives the text focus to the active object `name` that takes text, as a tap on it would, and
    /// types `text` into it in one frame; false with `why` when no such object is there.
    bool Type(const std::string& name, const std::string& text, std::string& why);
    /// Writes the current frame to OUT/`fileName`.png; false with `why`.
    bool Screenshot(const std::string& fileName, std::string& why);
    /// Replaces the process through the restarter, resuming after the command being run; returns
    /// (false with `why`) only when that is not possible.
    bool Restart(std::string& why);

private:
    struct Delivered {
        std::string sink;
        std::string call;
        std::string name;
    };

    engine::HeadlessBackend& mBackend;
    std::string mOutDir;
    ScenarioHooks mHooks;
    RunState mState;
    Restarter mRestarter;
    std::size_t mCurrent = 0;  // index of the command being run
    std::FILE* mEvents = nullptr;
    std::vector<Delivered> mDelivered;   // calls delivered since the last until-event began
    std::vector<std::string> mLogLines;  // log lines since the last until-log began
    std::uint64_t mLogListener = 0;
    bool mCollecting = false;  // only a running until-event / until-log keeps what arrives (long runs stay small)
    std::optional<int> mStartedLevel;
    std::string mLine;  // the events.jsonl line being written, its room kept from call to call
};

}  // namespace quarrow
