#pragma once

#include <cstdio>
#include <string>

#include "ScenarioHooks.h"

namespace quarrow {

class ScenarioDriver;

/// The autoplay bot: from the current state it plays a number of levels as a player would. It answers
/// every screen on the way (takes the daily hint, closes popups, skips ads, taps the next-level
/// button), solves each level along its hint route after one deliberate miss on every fifth level, and
/// writes one line a level and a summary.
class Autoplay {
public:
    /// Plays through `driver` (frames, taps, strokes) and asks the game through `hooks`.
    Autoplay(ScenarioDriver& driver, ScenarioHooks hooks);
    /// Plays `levels` levels, writing the lines to `out`. 0 when every one was solved; otherwise 1 with
    /// `error` set to one line naming the level and the reason.
    int Run(int levels, std::FILE* out, std::string& error);

private:
    void Step();
    bool AnswerScreens();
    bool WaitUntil(const std::function<bool()>& done, double limitSeconds);

    ScenarioDriver& mDriver;
    ScenarioHooks mHooks;
    int mFramesSinceAnswer = 0;
    int mLastHintCount = 0;
    int mHintsUsed = 0;  // hints spent during the level being played
    std::string mLastAnswer;
};

}  // namespace quarrow
