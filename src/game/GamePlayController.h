#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "services/IDLCLoader.h"

namespace brenlow::game {

/// Runs one level from its scene to its result, as far as the level loop needs it now: preparing a
/// level loads nothing and completes at once; a started level runs until a result is reported
/// through Finish (the level scene and its stroke check report there once they exist).
class GamePlayController : public engine::Behaviour {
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

    /// The live instance, or null.
    static GamePlayController* s_instance;

    /// Sets the scene loader.
    void SetupDI(services::IDLCLoader* dlcLoader);
    /// The scene loader set by the wiring (null before).
    services::IDLCLoader* DLCLoader() const { return mDLCLoader; }
    /// Drops the previous level scene; `complete` runs when done (at once: there is none yet).
    void UnloadUnUsed(std::function<void()> complete);
    /// Prepares the current level; `completeCallback` runs when done (at once: nothing to load yet).
    void Init(std::function<void()> completeCallback);
    /// Starts play: counts the level as played, state InGame; the result arrives through Finish.
    void StartGame(std::function<void(FinishResults)> finishCallback, std::function<void()> preEndSuccessCallback);
    /// Ends the running level with `result` (state Other) and reports it once; false when no level runs.
    bool Finish(FinishResults result);
    /// True between StartGame and the result.
    bool IsPlaying() const { return static_cast<bool>(mFinishCallback); }
    /// The last reported result.
    FinishResults LastFinishResult() const { return mFinishResults; }
    /// Levels started by this controller.
    int StartedCount() const { return mStartedCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    services::IDLCLoader* mDLCLoader = nullptr;
    std::function<void(FinishResults)> mFinishCallback;
    std::function<void()> mPreEndSuccessCallback;
    FinishResults mFinishResults = FinishResults::FailTime;
    int mStartedCount = 0;
};

}  // namespace brenlow::game
