/*
 * Takes one level through unload, load, play and result, driven by the callbacks its caller passes
 * in. The expected order is UnloadUnUsed, Init, StartGame: Init leaves a placed scene with input
 * off or sets mLoadFailed, and StartGame either lets the player in or shows the failure. The
 * stored finish callback doubles as the "playing" state, set by StartGame and taken out by report.
 * EndGame shuts play down without reporting, so each way of ending calls it first and report
 * afterwards. Waiting is done in routines that StartGame and EndGame stop wholesale, while ad and
 * popup callbacks outlive them and must check that their level is still the current one.
 */
#include "game/GamePlayController.h"

#include <algorithm>
#include <cctype>

#include "ads/TryWatchRewardAd.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/bundles/UnusedAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/routines/WaitFor.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "engine/ui/Button.h"
#include "game/FlyingObjectsEmitter.h"
#include "game/GameSceneManager.h"
#include "game/LevelSceneCheck.h"
#include "game/HintPointsAnimator.h"
#include "game/IGameSceneManager.h"
#include "game/SceneShifter.h"
#include "game/gameplay/TutorialGameLevel.h"
#include "game/StrokeResultFeedback.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "sdk/vibration/Vibration.h"
#include "ui/BoosterHintBtn.h"
#include "ui/InfoPopupScreen.h"
#include "ui/PointerDownElement.h"
#include "ui/SoundsController.h"
#include "ui/ThemeSkin.h"
#include "ui/UIManager.h"

namespace brenlow::game {

namespace {

using analytics::gameevents::GameEventsAnalyticsManager;
using ui::UIManager;

// A completion flag a callback may set after its waiter is gone.
struct Flag {
    // The bool is on the heap and shared with each setter, so a late callback writes to live
    // memory even when the routine that held this Flag has been stopped.
    std::shared_ptr<bool> set = std::make_shared<bool>(false);
    std::function<void()> Setter() const {
        // Captures the shared pointer and not `this`, which may be gone by the time the setter
        // runs.
        return [s = set] { *s = true; };
    }
    bool operator()() const { return *set; }
};

// "Level_A" becomes "scenes/level_a". The result is used in log lines; the loader is given the
// level entry itself.
std::string ScenePath(const std::string& sceneName) {
    std::string path = "scenes/" + sceneName;
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return path;
}

}  // namespace

GamePlayController* GamePlayController::s_instance = nullptr;

void GamePlayController::Awake() {
    s_instance = this;
    GetGameObject()->SetTag(DispatcherTag);
    // Each button may be missing. The connections are kept in members, since they are held for the
    // controller's life.
    if (ui::BoosterHintBtn* hint = hintBtn.Get())
        if (engine::Button* b = hint->btn.Get()) mHintClick = b->onClick.Connect(this, &GamePlayController::OnHintRequest);
    if (engine::Button* b = exitBtn.Get()) mExitClick = b->onClick.Connect(this, &GamePlayController::Exit);
    if (engine::Button* b = pauseBtn.Get()) mPauseClick = b->onClick.Connect(this, &GamePlayController::onPause);
}

void GamePlayController::OnDestroy() {
    // Clears the pointer only if it is still this object, so an instance whose Awake ran later
    // keeps its place.
    if (s_instance == this) s_instance = nullptr;
}

// The loader is kept as a plain pointer and is not owned, so it has to outlive the Init calls that
// use it.
void GamePlayController::SetupDI(services::IDLCLoader* dlcLoader) { mDLCLoader = dlcLoader; }

IGameSceneManager* GamePlayController::GameManager() const {
    engine::GameObject* go = mSceneObject.Get();
    // An object already marked for destruction counts as no scene, so callers never get a manager
    // that is on its way out. Callers test for null each time instead of keeping the pointer.
    return go && !go->IsPendingDestroy() ? go->GetComponent<IGameSceneManager>() : nullptr;
}

// ---- unloading ----

void GamePlayController::UnloadUnUsed(std::function<void()> complete) { StartRoutine(unloadRoutine(std::move(complete))); }

engine::Routine GamePlayController::unloadRoutine(std::function<void()> complete) {
    if (IGameSceneManager* scene = GameManager()) {
        // The events are dropped before the scene is torn down, so nothing it raises while being
        // destroyed reaches this controller.
        unsubscribeScene();
        scene->DestroyScene();
        mSceneObject = nullptr;
        // The frame between DestroyScene and the unload gives a deferred destruction time to
        // happen; until then the scene's assets could still count as in use and stay loaded.
        co_await engine::WaitFrame();
        co_await engine::WaitFor(engine::UnusedAssets::UnloadAsync());
        co_await engine::WaitFrame();
    } else {
        mSceneObject = nullptr;
        co_await engine::WaitFor(engine::UnusedAssets::UnloadAsync());
    }
    if (complete) complete();
}

// ---- preparing a level ----

void GamePlayController::Init(std::function<void()> completeCallback) {
    StartRoutine(initRoutine(std::move(completeCallback)));
}

// Both failure paths still run completeCallback, so the caller is never left waiting. The failure
// travels through mLoadFailed, which has to be set before the callback because that callback may
// call StartGame at once.
engine::Routine GamePlayController::initRoutine(std::function<void()> completeCallback) {
    mLastItemFound = false;
    mIsTutorLevel = -1;
    mHintUsed = 0;
    mSecsInGame = 0;
    mGameStarted = false;
    mLoadFailed = false;
    // The level gives back only a lock it took itself; the connectivity watch's lock stays.
    if (ui::BoosterHintBtn* hint = hintBtn.Get()) hint->EnableBtn(true, ui::BoosterBaseBtn::LockHolder::Level);

    std::shared_ptr<const LevelDiff> entry = GlobalGameData::LevelDifficulty();
    if (!entry) {
        engine::Log::Error("[GamePlayController::Init] no level entry for level " + std::to_string(GlobalGameData::Level()));
        mLoadFailed = true;
        if (completeCallback) completeCallback();
        co_return;
    }
    // Holds the level number and not a yes or no: tutorial level 3 stores 3, an ordinary level
    // keeps -1. The other methods therefore test for >= 0.
    if (entry->GetTutorLevel()) mIsTutorLevel = GlobalGameData::Level();
    const std::string path = ScenePath(entry->GetSceneName());
    engine::Log::Info("[TRYING LOADING SCENE]" + path);

    struct Delivery {
        bool done = false;
        std::shared_ptr<engine::PrefabAsset> asset;
    };
    // Shared with the loader's callback, which may answer at once, many frames later, or after
    // this routine has been stopped.
    auto delivery = std::make_shared<Delivery>();
    if (mDLCLoader) {
        mDLCLoader->LoadScene(*entry, [delivery](std::shared_ptr<engine::PrefabAsset> asset) {
            // The asset is stored before `done` is raised, because `done` is what ends the wait
            // below.
            delivery->asset = std::move(asset);
            delivery->done = true;
        });
    } else {
        engine::Log::Error("[GamePlayController::Init] no scene loader was wired");
        // Without a loader the wait ends at once with a null asset, and placeScene then refuses
        // it, so this case takes the common failure path.
        delivery->done = true;
    }
    auto delivered = [delivery] { return delivery->done; };
    co_await engine::WaitUntil(delivered);

    if (!placeScene(delivery->asset)) {
        engine::Log::Error("[FAIL LOADING CRIMESCENE]" + path);
        mLoadFailed = true;
        if (completeCallback) completeCallback();
        co_return;
    }
    engine::Log::Info("[COMPLETE LOADING CRIMESCENE]" + path);
    UIManager::ShowStartLevelStateDefault();
    // Input stays off until startRoutine turns it on, so no stroke counts between the scene
    // appearing and StartGame.
    if (IGameSceneManager* scene = GameManager()) scene->SetCanInput(false);
    co_await engine::WaitFrame();
    if (completeCallback) completeCallback();
}

// Turns a loaded template into the current scene. All the refusals return before mSceneObject is
// assigned, so a failed attempt never leaves a half-built scene as the current one.
bool GamePlayController::placeScene(const std::shared_ptr<engine::PrefabAsset>& asset) {
    engine::GameObject* templ = asset ? asset->Root() : nullptr;
    if (!templ) return false;
    // A scene without a size or without a region to draw in cannot be played: refused before it is made.
    if (const std::string problem = LevelSceneCheck::Problem(*templ); !problem.empty()) {
        engine::Log::Error("[GamePlayController::Init] the scene " + asset->Name() + " cannot be played: " + problem);
        return false;
    }
    engine::GameObject* go = engine::Instantiate(templ, GetTransform());
    if (!go) return false;
    engine::Transform* tr = go->GetTransform();
    // The instance starts from a neutral local transform, so offsets saved in the template do not
    // add to the position the shifter sets further down.
    tr->SetLocalPosition({0, 0, 0});
    tr->SetLocalEulerAngles({0, 0, 0});
    tr->SetLocalScale({1, 1, 1});
    IGameSceneManager* scene = go->GetComponent<IGameSceneManager>();
    if (!scene) {
        engine::Log::Error("[GamePlayController::Init] the scene template " + asset->Name() + " has no scene manager");
        // Removed immediately, since no member refers to this copy and a later unload would not
        // find it.
        engine::DestroyImmediate(go);
        return false;
    }
    mSceneObject = go;
    // The level's pictures are drawn for the light ground; dressed for the look's theme before they show.
    ui::ThemeSkin::Apply(go->GetTransform(), ui::UIStyle::Theme::Light, ui::UIStyle::CurrentTheme());
    // A template may be saved inactive. It is switched on after the theme is applied and before
    // InitForGame.
    if (!go->ActiveSelf()) go->SetActive(true);
    scene->InitForGame(hogCamera.Get(), m_InputHandler.Get());
    scene->SetCanInput(false);
    if (SceneShifter* shifter = sceneShifter.Get()) shifter->UpdateScenePos({0, 0}, tr);
    // Connected last, so events raised during InitForGame do not reach the handlers.
    subscribeScene();
    return true;
}

void GamePlayController::subscribeScene() {
    // Dropping the old connections first keeps a repeated call from leaving the feedback attached
    // to an earlier scene.
    unsubscribeScene();
    IGameSceneManager* scene = GameManager();
    if (!scene) return;
    mSceneComplete = scene->OnLevelCompleteEvent().Connect(this, &GamePlayController::onLevelComplete);
    mSceneStartDraw = scene->OnStartDrawEvent().Connect(this, &GamePlayController::onStartDraw);
    mSceneEndDraw = scene->OnEndDrawEvent().Connect(this, &GamePlayController::onEndDraw);
    mSceneWrongTry = scene->OnWrongTryEvent().Connect(this, &GamePlayController::onWrongTry);
    if (StrokeResultFeedback* feedback = strokeFeedback.Get()) feedback->Attach(scene);
}

void GamePlayController::unsubscribeScene() {
    mSceneComplete.Disconnect();
    mSceneStartDraw.Disconnect();
    mSceneEndDraw.Disconnect();
    mSceneWrongTry.Disconnect();
    if (StrokeResultFeedback* feedback = strokeFeedback.Get()) feedback->Detach();
}

// ---- play ----

void GamePlayController::StartGame(std::function<void(FinishResults)> finishCallback,
                                   std::function<void()> preEndSuccessCallback) {
    // Ends whatever an earlier attempt left running, so that two seconds counters can never run
    // side by side.
    StopAllRoutines();
    // From here on IsPlaying() is true. The callback must not be empty: with an empty one the
    // level would count as not played, and Exit, Finish and onLevelComplete would all do nothing.
    mFinishCallback = std::move(finishCallback);
    mOnGamePreEndSuccessCallback = std::move(preEndSuccessCallback);
    mPaused = false;
    // Also serves as the attempt's identity for hint videos. It rises for a failed load too, so
    // each StartGame has its own number.
    ++mStartedCount;
    if (mLoadFailed) {
        // Not shown, so not played: a retry after the popup counts the level once it is really there.
        showLoadFailure();
        return;
    }
    GlobalGameData::IncrementPlayedLevelsCount();
    StartRoutine(startRoutine());
}

engine::Routine GamePlayController::startRoutine() {
    if (IGameSceneManager* scene = GameManager()) scene->SetCanInput(true);
    // Set before the counter starts, because secondsCounter idles and OnHintRequest refuses while
    // the state is Other.
    GlobalGameData::CurrentGameState = GameStates::InGame;
    StartRoutine(secondsCounter());
    if (mIsTutorLevel >= 0)
        if (gameplay::TutorialGameLevel* tutor = tutorLevel.Get())
            if (IGameSceneManager* scene = GameManager()) tutor->StartTutorForLevel(scene->HintPointsList());
    co_await engine::WaitSeconds(0.8);

    std::shared_ptr<const LevelDiff> entry = GlobalGameData::LevelDifficulty();
    // Tutorial levels below 10 skip the hint prompt: tutorial level 9 goes straight to started,
    // while tutorial level 10 goes on to the checks below.
    if (entry && entry->GetTutorLevel() && GlobalGameData::Level() < 10) {
        mGameStarted = true;
        co_return;
    }
    // The prompt offers a hint; with the markers of one already on screen it would cover them.
    if (mHintUsed > 0) {
        mGameStarted = true;
        co_return;
    }
    Flag shown;
    UIManager::ShowHintPanel(shown.Setter());
    // If the level ends while the panel is still opening, EndGame stops this routine here and
    // mGameStarted stays false.
    co_await engine::WaitUntil(shown);
    mGameStarted = true;
}

// Waits before it counts, so only full seconds are added: a level ended after 3.7 seconds shows 3.
// It follows CurrentGameState and does not look at mPaused.
engine::Routine GamePlayController::secondsCounter() {
    co_await engine::WaitSeconds(1);
    for (;;) {
        if (GlobalGameData::CurrentGameState == GameStates::Other) {
            // The wait is needed on this path as well; without it the loop would spin forever
            // inside one frame.
            co_await engine::WaitFrame();
            continue;
        }
        ++mSecsInGame;
        co_await engine::WaitSeconds(1);
    }
}

void GamePlayController::showLoadFailure() {
    // The level loop has uncovered the screen; the popup tells the player and its button retries.
    ui::InfoPopupScreen* popup = UIManager::GetInfoPopupScreen();
    if (!popup) {
        engine::Log::Error("[GamePlayController] the level could not be loaded and there is no popup; trying again soon");
        StartRoutine(retryLater());
        return;
    }
    // The popup can outlive this controller or the level, so its button looks the controller up
    // again and acts only if a level is still being played.
    engine::Ref<GamePlayController> self(this);
    popup->Show(localization::LocalizationManager::GetLoca("key_info_title"),
                localization::LocalizationManager::GetLoca("key_level_load_failed"), [self] {
                    if (GamePlayController* play = self.Get(); play && play->IsPlaying()) play->Exit();
                });
}

engine::Routine GamePlayController::retryLater() {
    co_await engine::WaitSeconds(kRetryWithoutPopupSecs);
    // Exit stops all routines, this one included, so nothing may follow it here. A StartGame or
    // EndGame during the wait cancels the retry in the same way.
    Exit();
}

void GamePlayController::SetPause(bool pause) {
    mPaused = pause;
    IGameSceneManager* scene = GameManager();
    // Input is touched only during play and before the end, so lifting a pause late cannot reopen
    // a finished scene. The flag itself is stored in any case, and StartGame resets it.
    if (scene && IsPlaying() && !mLastItemFound) scene->SetCanInput(!pause);
}

void GamePlayController::OnHintRequest() {
    IGameSceneManager* scene = GameManager();
    if (mLastItemFound || mPaused || GlobalGameData::CurrentGameState == GameStates::Other || !scene ||
        !scene->CanInput())
        return;
    if (GlobalGameData::BoosterHintCount() > 0) {
        GlobalGameData::DecreaseBoosterHint();
        giveHint();
        return;
    }
    // None left: a rewarded video pays for this one hint (the button waits, locked, meanwhile).
    if (mHintVideoWait) return;
    mHintVideoWait = true;
    engine::Ref<GamePlayController> self(this);
    // Remembers which attempt asked. If attempt 4's video closes once attempt 5 runs, 4 does not
    // match 5, so the callback neither clears the new level's wait nor shows a hint in it.
    const int attempt = mStartedCount;
    ads::TryWatchRewardAd::TryWatch(false, hintBtn.Get(), ads::PlacementId::Hint, [self, attempt](bool watched) {
        if (GamePlayController* play = self.Get(); play && play->mStartedCount == attempt) play->mHintVideoWait = false;
        if (!watched) return;
        // The hint won flies into the button from the middle of the screen, and is given when it lands.
        const engine::Vector2 middle{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
        FlyingObjectsEmitter::ThrowToHintButton(1, middle, [self, attempt] {
            GamePlayController* play = self.Get();
            // Checked again on landing, as the level can end while the hint is in flight.
            // mLastItemFound covers a solved level whose finish animation still runs, when
            // IsPlaying() is still true.
            if (play && play->mStartedCount == attempt && play->IsPlaying() && !play->mLastItemFound) {
                play->giveHint();
                return;
            }
            // The level it was for is over: the hint the player paid for is kept for later.
            GlobalGameData::IncreaseBoosterHint();
            GlobalGameData::SaveBoosterHintCount();
            engine::Log::Info("[GamePlayController] a watched video's hint came after its level ended; it is kept");
        });
    });
}

// Shared by the spending and the video path, so it takes nothing from the stock itself. The count
// it raises goes into the analytics and also suppresses the prompt in startRoutine.
void GamePlayController::giveHint() {
    UIManager::ActivateHintState();
    if (HintPointsAnimator* animator = m_HintPointsAnimator.Get())
        if (IGameSceneManager* scene = GameManager()) animator->ShowHint(scene->HintPointsList());
    ++mHintUsed;
}

void GamePlayController::onStartDraw() {
    // Drawing cancels a wait for a hint video (not a video already on screen).
    if (mHintVideoWait) ads::TryWatchRewardAd::StopWatch();
    // The tutorial hand rests while the player draws; onEndDraw starts it again.
    if (mIsTutorLevel >= 0)
        if (gameplay::TutorialGameLevel* tutor = tutorLevel.Get()) tutor->StopAnim();
}

void GamePlayController::onEndDraw() {
    if (mIsTutorLevel >= 0)
        if (gameplay::TutorialGameLevel* tutor = tutorLevel.Get()) tutor->StartAnim();
}

void GamePlayController::onWrongTry() {
    if (!IsPlaying() || mLastItemFound) return;
    OnGameWrongMoveEvent.Invoke();
}

// ---- the end of a level ----

void GamePlayController::EndGame() {
    // With this lowered, losing focus after the end no longer sends a late finish event for the
    // level.
    mGameStarted = false;
    // Any routine meant to run after the end, such as finishAnimation, has to be started after
    // EndGame, or it would be stopped here.
    StopAllRoutines();
    if (IGameSceneManager* scene = GameManager()) scene->SetCanInput(false);
    GlobalGameData::CurrentGameState = GameStates::Other;
    // The finish callback is still held at this point, so IsPlaying() stays true until report;
    // this flag is what marks the time between. Init lowers it again.
    mLastItemFound = true;
    // A level that ends stops its wait for a hint video; a video already on screen plays on, and the
    // hint it pays for is kept.
    if (mHintVideoWait) ads::TryWatchRewardAd::StopWatch();
    mHintVideoWait = false;
    if (HintPointsAnimator* animator = m_HintPointsAnimator.Get()) animator->ClearAll();
    if (mIsTutorLevel >= 0)
        if (gameplay::TutorialGameLevel* tutor = tutorLevel.Get()) tutor->EndTutorial();
    // Moved out and cleared before it runs, so a second EndGame for the same level finds nothing
    // to call.
    if (auto pre = std::move(mOnGamePreEndSuccessCallback)) {
        mOnGamePreEndSuccessCallback = nullptr;
        pre();
    }
}

void GamePlayController::Exit() {
    if (!IsPlaying()) return;
    EndGame();
    report(FinishResults::Exit);
}

void GamePlayController::DebugRestart() {
    if (!IsPlaying()) return;
    EndGame();
    report(FinishResults::RestartByPause);
}

// A second call returns false, because report has already taken the finish callback out, unless
// that callback started another level.
bool GamePlayController::Finish(FinishResults result) {
    if (!IsPlaying()) return false;
    EndGame();
    report(result);
    return true;
}

void GamePlayController::report(FinishResults result) {
    mFinishResults = result;
    // The callback may start the next level at once, so it is taken out before it runs.
    auto callback = std::move(mFinishCallback);
    // A moved-from std::function has an unspecified state and IsPlaying() reads this member, so it
    // is cleared explicitly. Clearing after the call instead would wipe the callback of a level
    // started from inside it.
    mFinishCallback = nullptr;
    if (callback) callback(result);
}

void GamePlayController::onLevelComplete() {
    // The second test ignores a repeated completion while the finish animation is still running.
    if (!IsPlaying() || mLastItemFound) return;
    EndGame();
    // Sent before the result is reported, while the level entry, the scene and the counters still
    // belong to this level.
    sendLevelFinish(false);
    OnGameCorrectMoveEvent.Invoke();
    StartRoutine(finishAnimation());
}

engine::Routine GamePlayController::finishAnimation() {
    ui::SoundsController::PlaySound(ui::SoundsController::SoundTypes::Win);
    if (GlobalGameData::VibroEnabled()) {
        sdk::IVibration& vibration = sdk::Vibration::Current();
        if (vibration.HasVibrator()) vibration.Vibrate(GlobalGameData::VibroSuccessMSec());
    }
    Flag completeShown;
    UIManager::ShowCompleteLevelState(completeShown.Setter());
    // The check mark starts only after the complete state reports that it is shown, so the two
    // steps play in sequence.
    co_await engine::WaitUntil(completeShown);
    Flag markShown;
    UIManager::ShowFinalCheckMark(markShown.Setter());
    co_await engine::WaitUntil(markShown);
    co_await engine::WaitSeconds(0.5);
    // Has to be the last step: the callback may call StartGame, which stops all routines, this one
    // among them.
    report(FinishResults::Success);
}

// Reports either a win or, when `late`, a closed game. Exit, DebugRestart and Finish do not come
// through here. Without a level entry nothing is sent.
void GamePlayController::sendLevelFinish(bool late) {
    std::shared_ptr<const LevelDiff> entry = GlobalGameData::LevelDifficulty();
    if (!entry) return;
    using M = GameEventsAnalyticsManager;
    IGameSceneManager* scene = GameManager();
    // Without a scene the event carries -1 for the collider and 0 wrong tries.
    const int topWrong = scene ? scene->TopWrongColliderID() : -1;
    const int wrongTries = scene ? scene->WrongTryCount() : 0;
    if (late) {
        M::SendEventLate__level_finish(entry->lvl, M::LevelFinishResultTypes::game_closed, mSecsInGame, mHintUsed,
                                       entry->GetSceneName(), GlobalGameData::PlayedLevelsCount(),
                                       GlobalGameData::CurrentLevelLoop(), M::LevelFinishReasonTypes::game_closed,
                                       topWrong, wrongTries);
    } else {
        M::SendEvent__level_finish(entry->lvl, M::LevelFinishResultTypes::win, mSecsInGame, mHintUsed,
                                   entry->GetSceneName(), GlobalGameData::PlayedLevelsCount(),
                                   GlobalGameData::CurrentLevelLoop(), M::LevelFinishReasonTypes::win, topWrong,
                                   wrongTries);
    }
}

void GamePlayController::OnApplicationFocus(bool hasFocus) {
    using M = GameEventsAnalyticsManager;
    M::SendEvent__activity(hasFocus ? M::ActivityStatus::active : M::ActivityStatus::idle);
    // The app may not run again after losing focus, so the figures so far are handed over now.
    // Nothing is sent before mGameStarted is set, such as in the first 0.8 seconds, or after
    // EndGame.
    if (!hasFocus && mGameStarted) sendLevelFinish(true);
}

// ---- move dispatcher ----

void GamePlayController::SubscribeOnGameCorrectMoveEvent(Key key, Handler handler) {
    // Removing the key first makes a repeated subscription replace the old handler, so one key
    // never gets called twice for one move.
    OnGameCorrectMoveEvent.Remove(key);
    OnGameCorrectMoveEvent.Add(key, std::move(handler));
}
void GamePlayController::UnsubscribeOnGameCorrectMoveEvent(Key key) { OnGameCorrectMoveEvent.Remove(key); }
void GamePlayController::SubscribeOnGameWrongMoveEvent(Key key, Handler handler) {
    // Same replace-by-key rule as for correct moves; the two events keep separate lists, so a key
    // may be in both.
    OnGameWrongMoveEvent.Remove(key);
    OnGameWrongMoveEvent.Add(key, std::move(handler));
}
void GamePlayController::UnsubscribeOnGameWrongMoveEvent(Key key) { OnGameWrongMoveEvent.Remove(key); }

}  // namespace brenlow::game
