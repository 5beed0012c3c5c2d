#include "Autoplay.h"

#include <chrono>
#include <cstdio>

#include "AdOnScreen.h"
#include "GameHooks.h"
#include "ScenarioDriver.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "engine/ui/UIQuery.h"
#include "game/GameSceneManager.h"
#include "game/state/GlobalGameData.h"
#include "game/state/LevelDiff.h"

using engine::Time;
using engine::UIQuery;

namespace quarrow {

namespace {

// How long a player would wait for the level to come up, or for the next one after solving.
constexpr double kLevelLimit = 120.0;
// Screens are answered a few times a second, so that their show animations can finish between taps.
constexpr int kAnswerEveryFrames = 12;

// The buttons a player presses to get on with playing, in the order they are pressed when several
// are on screen: take the daily hint, acknowledge a message, go to the next level, close a popup.
constexpr const char* kButtons[] = {"GetButton", "OkButton", "NextButton", "Close"};

std::string SceneName() {
    if (auto entry = brenlow::game::GlobalGameData::LevelDifficulty()) return entry->GetSceneName();
    if (auto* scene = GameHooks::CurrentScene()) return scene->GetGameObject()->Name();
    return "?";
}

bool SolvedNow(const engine::Ref<brenlow::game::GameSceneManager>& ref) {
    const brenlow::game::GameSceneManager* scene = ref.Get();
    if (!scene) return false;
    const engine::GameObject* anim = scene->AnimationLayerGO.Get();
    return !scene->CanInput() && anim && anim->ActiveSelf();
}

}  // namespace

Autoplay::Autoplay(ScenarioDriver& driver, ScenarioHooks hooks) : mDriver(driver), mHooks(std::move(hooks)) {}

void Autoplay::Step() {
    mDriver.Frame();
    if (mHooks.hintCount) {
        const int now = mHooks.hintCount();
        if (now < mLastHintCount) mHintsUsed += mLastHintCount - now;
        mLastHintCount = now;
    }
}

bool Autoplay::AnswerScreens() {
    if (++mFramesSinceAnswer < kAnswerEveryFrames) return false;
    mFramesSinceAnswer = 0;
    std::string ignored;
    // Every ad shown is watched to its end, as a player who wants the game to go on would.
    if (AdOnScreen::Up()) {
        ++mAdsWatched;
        mLastAnswer = AdOnScreen::Give(mDriver, AdOnScreen::Answer::Watch, ignored) ? "watched an ad" : "an ad would not close: " + ignored;
        return true;
    }
    for (const char* name : kButtons) {
        engine::GameObject* go = UIQuery::FindVisible(name);
        if (!go || !UIQuery::IsReachable(go)) continue;
        if (mDriver.Tap(name, ignored)) {
            mLastAnswer = std::string("tapped ") + name;
            if (mHooks.hintCount) mLastHintCount = mHooks.hintCount();  // a hint taken is not a hint used
            return true;
        }
    }
    return false;
}

bool Autoplay::WaitUntil(const std::function<bool()>& done, double limitSeconds) {
    const double end = Time::RealtimeSinceStartup() + limitSeconds;
    while (!done()) {
        if (Time::RealtimeSinceStartup() >= end) return false;
        if (!AnswerScreens()) Step();
    }
    return true;
}

int Autoplay::TryLikeAPlayer(const engine::Ref<brenlow::game::GameSceneManager>& scene, int& wrong, std::string& why) {
    const brenlow::game::GameSceneManager* s = scene.Get();
    const int targets = s ? static_cast<int>(s->CollidersList().size()) : 1;
    double route = 0;
    if (s) {
        const auto& points = s->HintPointsList();
        for (size_t i = 1; i < points.size(); ++i) route += glm::distance(points[i - 1], points[i]);
    }
    bool hinted = false;
    for (wrong = 0;;) {
        // A look at the level before each try, answering whatever pops up meanwhile.
        const double until = Time::RealtimeSinceStartup() + mSkill->ThinkSeconds(targets);
        WaitUntil([&] { return Time::RealtimeSinceStartup() >= until; }, 60.0);
        if (!WaitUntil([&] { return mHooks.levelAcceptsStrokes(); }, 10.0)) {
            why = "the level did not take strokes again after a wrong try";
            return -1;
        }
        if (mSkill->Solves(targets, route, hinted)) {
            if (!mDriver.Stroke(mHooks.solveStroke(), why)) {
                why = "no solve stroke: " + why;
                return -1;
            }
            return 0;
        }
        const int before = scene ? scene->WrongTryCount() : 0;
        if (!mDriver.Stroke(mHooks.missStroke(), why)) {
            why = "no miss stroke: " + why;
            return -1;
        }
        if (!scene || scene->WrongTryCount() != before + 1) {
            why = "a wrong try was not counted";
            return -1;
        }
        ++wrong;
        if (wrong >= mSkill->Patience()) return 1;
        // Stuck: the hint button, while hints are left (none left means a video, which this player skips).
        if (!hinted && wrong >= AutoplaySkill::HintAfter && mHooks.hintCount && mHooks.hintCount() > 0) {
            std::string ignored;
            hinted = WaitUntil([&] { return mHooks.levelAcceptsStrokes(); }, 10.0) && mDriver.Tap("HintButton", ignored);
            if (hinted) mLastAnswer = "tapped HintButton";
        }
    }
}

int Autoplay::Run(int levels, std::FILE* out, std::string& error) {
    if (!mHooks.currentLevel || !mHooks.levelAcceptsStrokes || !mHooks.solveStroke || !mHooks.missStroke) {
        error = "autoplay: the game does not report its levels";
        return 1;
    }
    const auto wallStart = std::chrono::steady_clock::now();
    const double simStart = Time::RealtimeSinceStartup();
    int solved = 0, wrongTotal = 0, hintsTotal = 0;
    auto fail = [&](int level, const std::string& why) {
        error = "autoplay: level " + std::to_string(level) + ": " + why +
                (mLastAnswer.empty() ? "" : " (last answer: " + mLastAnswer + ")");
        std::fprintf(out, "autoplay: %d of %d levels solved\n", solved, levels);
        std::fflush(out);
        return 1;
    };
    for (int i = 0; i < levels; ++i) {
        const int expected = mHooks.currentLevel();
        if (!WaitUntil([&] { return mHooks.levelAcceptsStrokes(); }, kLevelLimit)) {
            return fail(mHooks.currentLevel(), "the level did not take strokes within " +
                                                   std::to_string(static_cast<int>(kLevelLimit)) + " s");
        }
        const int level = mHooks.currentLevel();
        // The first level is whatever the saved state resumes at (read before the state is loaded,
        // the number can still change); later ones must follow the solved one.
        if (i > 0 && level != expected) return fail(level, "expected level " + std::to_string(expected) + " to come next");
        const std::string scene = SceneName();
        const engine::Ref<brenlow::game::GameSceneManager> ref = GameHooks::CurrentScene();
        mHintsUsed = 0;
        if (mHooks.hintCount) mLastHintCount = mHooks.hintCount();
        const double levelStart = Time::RealtimeSinceStartup();
        std::string why;
        if (mSkill) {
            int wrong = 0;
            const int outcome = TryLikeAPlayer(ref, wrong, why);
            if (outcome < 0) return fail(level, why);
            if (outcome > 0) {
                wrongTotal += wrong;
                hintsTotal += mHintsUsed;
                std::fprintf(out, "level %d \"%s\" given up after %d wrong, %d hints\n", level, scene.c_str(), wrong, mHintsUsed);
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                std::fprintf(out, "autoplay: %d of %d levels solved, %d wrong, %d hints, %.1f s simulated, %.1f s wall; gave up at level %d\n",
                             solved, levels, wrongTotal, hintsTotal, Time::RealtimeSinceStartup() - simStart, wall, level);
                std::fflush(out);
                return 0;
            }
        } else {
            if (level % 5 == 0) {
                const int before = ref ? ref->WrongTryCount() : 0;
                if (!mDriver.Stroke(mHooks.missStroke(), why)) return fail(level, "no miss stroke: " + why);
                if (!ref || ref->WrongTryCount() != before + 1) return fail(level, "the deliberate miss was not counted as a wrong try");
                if (!WaitUntil([&] { return mHooks.levelAcceptsStrokes(); }, 10.0)) {
                    return fail(level, "the level did not take strokes again after the miss");
                }
            }
            if (!mDriver.Stroke(mHooks.solveStroke(), why)) return fail(level, "no solve stroke: " + why);
        }
        // The release judges the stroke in the same frame; a few frames more for a slower verdict.
        for (int f = 0; f < 10 && !SolvedNow(ref); ++f) Step();
        if (!SolvedNow(ref)) {
            return fail(level, "the hint route did not solve \"" + scene + "\" (" +
                                   std::to_string(ref ? ref->WrongTryCount() : 0) + " wrong tries)");
        }
        const double seconds = Time::RealtimeSinceStartup() - levelStart;
        const int wrong = ref ? ref->WrongTryCount() : 0;
        const int hints = mHintsUsed;
        ++solved;
        wrongTotal += wrong;
        hintsTotal += hints;
        std::fprintf(out, "level %d \"%s\" solved in %.1f s, %d wrong, %d hints\n", level, scene.c_str(), seconds,
                     wrong, hints);
        std::fflush(out);
        if (mSkill && i + 1 < levels && mSkill->StopsAfter(wrong)) {
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            std::fprintf(out, "autoplay: %d of %d levels solved, %d wrong, %d hints, %.1f s simulated, %.1f s wall; stopped after level %d\n",
                         solved, levels, wrongTotal, hintsTotal, Time::RealtimeSinceStartup() - simStart, wall, level);
            std::fflush(out);
            return 0;
        }
        // On to the next level, through whatever the game shows after a win.
        if (!WaitUntil([&] { return mHooks.currentLevel() != level; }, kLevelLimit)) {
            return fail(level, "the game did not move past the solved level within " +
                                   std::to_string(static_cast<int>(kLevelLimit)) + " s");
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::fprintf(out, "autoplay: %d of %d levels solved, %d wrong, %d hints, %d ads watched, %.1f s simulated, %.1f s wall\n",
                 solved, levels, wrongTotal, hintsTotal, mAdsWatched, Time::RealtimeSinceStartup() - simStart, wall);
    std::fflush(out);
    return 0;
}

}  // namespace quarrow
