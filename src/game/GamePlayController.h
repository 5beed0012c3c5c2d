#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "game/IGameCorrectWrongMoveDispatcher.h"
#include "services/IDLCLoader.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class PrefabAsset;
}  // namespace engine

namespace brenlow::ui {
class BoosterHintBtn;
class PointerDownElement;
}  // namespace brenlow::ui

namespace brenlow::game {

class HintPointsAnimator;
class IGameSceneManager;
class SceneShifter;
class StrokeResultFeedback;
namespace gameplay {
class TutorialGameLevel;
}

/// Runs one level from its scene to its result: loads and places the level scene, lets the player
/// play it (hints, exit, seconds counter), plays the finish animation of a solved level, reports the
/// result to the level loop and sends the level's analytics.
///
/// A scene that cannot be loaded does not leave the player on a covered screen: the level starts
/// without a scene, the information popup says the level could not be loaded, and its button ends
/// the level with Exit, so the level loop prepares the same level again (loader checks included).
class GamePlayController : public engine::Behaviour, public IGameCorrectWrongMoveDispatcher {
public:
    /// The result of one level attempt; numbers are fixed.
    enum class FinishResults : int {
        FailTime = 0,        ///< time ran out: the same level again at once
        FailBomb = 1,        ///< a bomb went off: the same level again at once
        RestartByPause = 2,  ///< restarted from the pause panel
        RestartByBomb = 3,   ///< restarted after a bomb
        RestartByTime = 4,   ///< restarted after the time ran out
        Success = 5,         ///< solved
        Next = 6,            ///< skipped to the next level
        Exit = 7,            ///< left the level
    };

    /// The scene-object tag by which the IQ meter finds the move dispatcher.
    static constexpr const char* DispatcherTag = "GameCorrectWrongMoveDispatcher";

    /// The live instance, or null.
    static GamePlayController* s_instance;

    /// The camera that renders level scenes.
    engine::Ref<engine::Camera> hogCamera;
    /// The pause button (optional); its click does nothing.
    engine::Ref<engine::Button> pauseBtn;
    /// The hint button (optional).
    engine::Ref<ui::BoosterHintBtn> hintBtn;
    /// The exit button (optional); leaves the level.
    engine::Ref<engine::Button> exitBtn;
    /// Places the scene between the interface panels (optional).
    engine::Ref<SceneShifter> sceneShifter;
    /// Shows and clears hint points (optional).
    engine::Ref<HintPointsAnimator> m_HintPointsAnimator;
    /// The drawing area handed to the scene.
    engine::Ref<ui::PointerDownElement> m_InputHandler;
    /// The tutorial hand of tutorial levels (optional).
    engine::Ref<gameplay::TutorialGameLevel> tutorLevel;
    /// Tells the player what each stroke on the current scene did (optional).
    engine::Ref<StrokeResultFeedback> strokeFeedback;

    /// Raised on a right move (a solving stroke).
    engine::OwnedEvent<GamePlayController> OnGameCorrectMoveEvent;
    /// Raised on a wrong move (a stroke the scene judged wrong, while the level is played).
    engine::OwnedEvent<GamePlayController> OnGameWrongMoveEvent;

    /// Sets the scene loader.
    void SetupDI(services::IDLCLoader* dlcLoader);
    /// The scene loader set by the wiring (null before).
    services::IDLCLoader* DLCLoader() const { return mDLCLoader; }
    /// The current level scene, or null.
    IGameSceneManager* GameManager() const;
    /// The current level scene's object, or null.
    engine::GameObject* SceneObject() const { return mSceneObject.Get(); }

    /// Drops the previous level scene and frees unused assets; `complete` runs when done.
    void UnloadUnUsed(std::function<void()> complete);
    /// Loads, places and sets up the current level's scene (input off); `completeCallback` runs when
    /// done, also when the scene could not be loaded (StartGame then shows the failure).
    void Init(std::function<void()> completeCallback);
    /// Lets the player play; the result arrives through `finishCallback`, `preEndSuccessCallback`
    /// runs once when the level ends.
    void StartGame(std::function<void(FinishResults)> finishCallback, std::function<void()> preEndSuccessCallback);
    /// Ends the level with Exit (what the exit button does).
    void Exit();
    /// Ends the level with RestartByPause.
    void DebugRestart();
    /// Strokes are accepted only while not paused.
    void SetPause(bool pause);
    /// Ends play: input off, state Other, hints refused, hint points cleared, routines stopped.
    void EndGame();
    /// The hint button's action (ignored once the level ended, outside play or while the scene takes no
    /// input): spends a hint and shows the hint points; with none left it offers a rewarded video,
    /// whose hint (watched to the end) flies into the button and is shown without spending. A video
    /// hint that lands after its level ended is added to the count instead.
    void OnHintRequest();
    /// True while a hint video is awaited or on screen.
    bool HintVideoWait() const { return mHintVideoWait; }

    /// Ends the running level with `result` at once, without the finish animation; false when no
    /// level runs. For tests and tools.
    bool Finish(FinishResults result);
    /// True between StartGame and the result.
    bool IsPlaying() const { return static_cast<bool>(mFinishCallback); }
    /// The last reported result.
    FinishResults LastFinishResult() const { return mFinishResults; }
    /// Levels started by this controller.
    int StartedCount() const { return mStartedCount; }
    /// Whole seconds played in this level.
    int SecsInGame() const { return mSecsInGame; }
    /// Hints shown in this level.
    int HintUsed() const { return mHintUsed; }
    /// True once the level is under way (0.8 s after the start, or once the hint panel is shown).
    bool GameStarted() const { return mGameStarted; }
    /// True once the level ended (hints refused).
    bool LastItemFound() const { return mLastItemFound; }
    /// The level number on a tutorial level, else -1.
    int IsTutorLevel() const { return mIsTutorLevel; }
    /// True when the last Init found no scene to play.
    bool LoadFailed() const { return mLoadFailed; }

    void SubscribeOnGameCorrectMoveEvent(Key key, Handler handler) override;
    void UnsubscribeOnGameCorrectMoveEvent(Key key) override;
    void SubscribeOnGameWrongMoveEvent(Key key, Handler handler) override;
    void UnsubscribeOnGameWrongMoveEvent(Key key) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine unloadRoutine(std::function<void()> complete);
    engine::Routine initRoutine(std::function<void()> completeCallback);
    engine::Routine startRoutine();
    engine::Routine secondsCounter();
    void giveHint();
    engine::Routine finishAnimation();
    bool placeScene(const std::shared_ptr<engine::PrefabAsset>& asset);
    void subscribeScene();
    void unsubscribeScene();
    void showLoadFailure();
    engine::Routine retryLater();
    void onLevelComplete();
    void onStartDraw();
    void onEndDraw();
    void onWrongTry();
    void onPause() {}
    void sendLevelFinish(bool late);
    void report(FinishResults result);

    // Without the popup a failed level is tried again after this pause, so the loop never spins.
    static constexpr double kRetryWithoutPopupSecs = 3.0;

    services::IDLCLoader* mDLCLoader = nullptr;
    engine::Ref<engine::GameObject> mSceneObject;
    bool mLastItemFound = false;
    int mIsTutorLevel = -1;
    std::function<void(FinishResults)> mFinishCallback;
    std::function<void()> mOnGamePreEndSuccessCallback;
    int mHintUsed = 0;
    int mSecsInGame = 0;
    bool mGameStarted = false;
    bool mPaused = false;
    bool mLoadFailed = false;
    bool mHintVideoWait = false;
    FinishResults mFinishResults = FinishResults::FailTime;
    int mStartedCount = 0;
    // The buttons' clicks, held for the controller's life.
    engine::EventConnection mHintClick;
    engine::EventConnection mExitClick;
    engine::EventConnection mPauseClick;
    // The current scene's events, dropped with the scene.
    engine::EventConnection mSceneComplete;
    engine::EventConnection mSceneStartDraw;
    engine::EventConnection mSceneEndDraw;
    engine::EventConnection mSceneWrongTry;
};

}  // namespace brenlow::game
