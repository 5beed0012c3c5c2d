#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/time/DateTime.h"
#include "game/GamePlayController.h"
#include "services/IDLCLoader.h"
#include "services/initordermanager/IServicesInitOrderManager.h"

namespace brenlow::game {

/// The root of the application: brings it up in a fixed order behind the fader, then runs the level
/// loop for the life of the process; counts sessions and reports focus changes.
class MainController : public engine::Behaviour {
public:
    /// The level play controller; set with the scene.
    engine::Ref<game::GamePlayController> gamePlayController;

    /// The level play controller.
    game::GamePlayController* GamePlayController() const { return gamePlayController.Get(); }
    /// Stores the service starter and the scene loader; called once by the wiring before start-up.
    void SetupDI(services::initordermanager::IServicesInitOrderManager* servicesInitOrderManager,
                 services::IDLCLoader* DLCLoader);
    /// Counts a new session when the previous one ended at least 30 minutes ago.
    void IncrementSession();
    /// Forwards the service start-up's progress to the upper half of the pre-start bar.
    void ShowServicesProgress(float curProgress, float nextProgress);

    /// Levels solved since the last rate popup or the last new session.
    int WinCntForRateGameShow() const { return mWinCntForRateGameShow; }
    /// The rate popup may still be offered in this session.
    bool CanShowRateGame() const { return mCanShowRateGame; }
    /// Rate popups offered in this process.
    int RateGameShownCount() const { return mRateGameShownCount; }
    /// Completed passes of the level loop.
    int PassesDone() const { return mPassesDone; }
    /// True while a level is being played (between StartGame and its result).
    bool InLevel() const { return mInLevel; }
    /// True when the start-up refused to enter the level loop.
    bool StartRefused() const { return !mRefusal.empty(); }
    /// The one-line reason shown when the start-up refused to enter the level loop.
    const std::string& StartRefusalMessage() const { return mRefusal; }
    /// The moment of the last focus loss or the last counted session (UTC).
    engine::DateTime LastUnfocusTime() const { return lastUnfocusTime; }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine StartupRoutine();
    engine::Routine LevelLoop();
    engine::Routine SuccessSteps();
    engine::Routine ShowRateGame();
    engine::Routine RefuseStart(std::string reason);
    void sendSessionEvent();

    int mWinCntForRateGameShow = 0;
    bool mCanShowRateGame = true;
    engine::DateTime lastUnfocusTime = engine::DateTime::UtcNow().AddMinutes(-40);
    services::IDLCLoader* mDLCLoader = nullptr;
    services::initordermanager::IServicesInitOrderManager* mServicesInitOrderManager = nullptr;
    int mRateGameShownCount = 0;
    int mPassesDone = 0;
    bool mInLevel = false;
    std::string mRefusal;
};

}  // namespace brenlow::game
