#include "game/GamePlayController.h"

#include "game/GlobalGameData.h"

namespace brenlow::game {

GamePlayController* GamePlayController::s_instance = nullptr;

void GamePlayController::Awake() { s_instance = this; }

void GamePlayController::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void GamePlayController::SetupDI(services::IDLCLoader* dlcLoader) { mDLCLoader = dlcLoader; }

void GamePlayController::UnloadUnUsed(std::function<void()> complete) {
    if (complete) complete();
}

void GamePlayController::Init(std::function<void()> completeCallback) {
    if (completeCallback) completeCallback();
}

void GamePlayController::StartGame(std::function<void(FinishResults)> finishCallback,
                                   std::function<void()> preEndSuccessCallback) {
    mFinishCallback = std::move(finishCallback);
    mPreEndSuccessCallback = std::move(preEndSuccessCallback);
    ++mStartedCount;
    GlobalGameData::CurrentGameState = GameStates::InGame;
    GlobalGameData::IncrementPlayedLevelsCount();
}

bool GamePlayController::Finish(FinishResults result) {
    if (!mFinishCallback) return false;
    GlobalGameData::CurrentGameState = GameStates::Other;
    mFinishResults = result;
    if (result == FinishResults::Success && mPreEndSuccessCallback) mPreEndSuccessCallback();
    // The callback may start the next level at once, so it is taken out before it runs.
    auto callback = std::move(mFinishCallback);
    mFinishCallback = nullptr;
    mPreEndSuccessCallback = nullptr;
    callback(result);
    return true;
}

}  // namespace brenlow::game
