#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "AutoplaySkill.h"
#include "ScenarioHooks.h"
#include "engine/core/Ref.h"

namespace brenlow::game {
class GameSceneManager;
}

namespace quarrow {

class ScenarioDriver;

/// The autoplay bot: from the current state it plays a number of levels as a player would. It answers
/// every screen on the way (takes the daily hint, accepts consent, closes popups, watches every ad to
/// its end, taps the next-level button), solves each level along its hint route after one deliberate
/// miss on every fifth level, and writes one line a level and a summary. With a skill (--autoplay-skill)
/// it plays like a person instead: it looks at each level a while, misses as often as AutoplaySkill
/// draws, takes a hint after a few wrong tries while it has one, and gives up on the game (ending the
/// run) when a level wears out its patience.
class Autoplay {
public:
    /// Plays through `driver` (frames, taps, strokes) and asks the game through `hooks`.
    Autoplay(ScenarioDriver& driver, ScenarioHooks hooks);
    /// Plays with the mistakes of this player from now on.
    void UseSkill(AutoplaySkill skill) { mSkill = std::move(skill); }
    /// Plays `levels` levels, writing the lines to `out`. 0 when every one was solved; otherwise 1 with
    /// `error` set to one line naming the level and the reason.
    int Run(int levels, std::FILE* out, std::string& error);

private:
    void Step();
    bool AnswerScreens();
    bool WaitUntil(const std::function<bool()>& done, double limitSeconds);
    // Tries the level as the skilled player until it is solved (0), the player gives up (1) or something goes
    // wrong (-1, with why); wrong counts the wrong tries.
    int TryLikeAPlayer(const engine::Ref<brenlow::game::GameSceneManager>& scene, int& wrong, std::string& why);

    ScenarioDriver& mDriver;
    ScenarioHooks mHooks;
    int mFramesSinceAnswer = 0;
    int mLastHintCount = 0;
    int mHintsUsed = 0;  // hints spent during the level being played
    int mAdsWatched = 0;
    std::string mLastAnswer;
    std::optional<AutoplaySkill> mSkill;
};

}  // namespace quarrow
