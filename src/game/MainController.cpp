/*
 * Drives the application from launch through an endless series of levels, as coroutines that wait
 * for callbacks. Start counts the session and launches StartupRoutine, which readies the state,
 * the services and the consent before it enters LevelLoop. Each pass of the loop prepares a level
 * behind the fader, uncovers it, waits for its result and covers the screen again where the result
 * calls for it. A wait is built from a Flag, whose setter goes to the callee. Since objects can
 * vanish during a wait, the play controller is fetched again after it. A missing requirement ends
 * in RefuseStart, which shows the reason.
 */
#include "game/MainController.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "debug/FPSCounterLight.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/WaitUntil.h"
#include "engine/tween/Tweens.h"
#include "game/DailyHintManager.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "services/DLCLoader.h"
#include "services/GDPRManager.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/UIManager.h"

namespace brenlow::game {

namespace {

using PlayController = brenlow::game::GamePlayController;
using Results = PlayController::FinishResults;
using engine::WaitUntil;
using ui::UIManager;
using analytics::gameevents::GameEventsAnalyticsManager;
using localization::LocalizationManager;

// A completion flag a callback may set after its waiter is gone.
struct Flag {
    // Copies of a Flag and its setters share this one bool, so a late callback writes to live
    // memory even after the waiting coroutine has ended.
    std::shared_ptr<bool> set = std::make_shared<bool>(false);
    std::function<void()> Setter() const {
        return [s = set] { *s = true; };
    }
    bool operator()() const { return *set; }
};

}  // namespace

// The pointers are not owned and must outlive the routines. A null loader makes the start-up
// refuse, while a null service starter is only logged and skipped.
void MainController::SetupDI(services::initordermanager::IServicesInitOrderManager* servicesInitOrderManager,
                             services::IDLCLoader* DLCLoader) {
    mServicesInitOrderManager = servicesInitOrderManager;
    mDLCLoader = DLCLoader;
}

void MainController::Awake() {
    engine::Application::SetTargetFrameRate(60);
    engine::Tweens::Reserve(200, 125);
    engine::Application::SetMultiTouchEnabled(false);
    // Has to happen before Start, which reads the language codes for its first event.
    LocalizationManager::Init();
}

void MainController::Start() {
    GameEventsAnalyticsManager::SendEvent__game_started(
        LocalizationManager::DeviceLanguageCode(), LocalizationManager::DeviceRegionCode(),
        LocalizationManager::DeviceScriptCode(), LocalizationManager::SelectedLanguageFileName());
    IncrementSession();
    StartRoutine(StartupRoutine());
}

void MainController::IncrementSession() {
    const engine::DateTime now = engine::DateTime::UtcNow();
    // The field starts 40 minutes in the past, so the call from Start counts as a session. Later,
    // returning after 29 minutes continues the old session and after 30 opens a new one.
    if ((now - lastUnfocusTime).TotalMinutes() < 30.0) return;
    const int count = GlobalGameData::SessionsCount();
    engine::PlayerPrefs::SetInt("brenlow_sessions_counter", GlobalGameData::SaturatingIncrement(count));
    engine::PlayerPrefs::Save();
    engine::Log::Info("new Session!!! SessionCounts:" + std::to_string(count));
    // Without this, a focus gain right after Start would still see the old time and count a second
    // session.
    lastUnfocusTime = now;
    mWinCntForRateGameShow = 0;
    mCanShowRateGame = true;
}

void MainController::ShowServicesProgress(float curProgress, float nextProgress) {
    // Maps 0..1 to 0.5..1, so 0.4 becomes 0.7. A next value of zero or below is passed on
    // unscaled.
    UIManager::GamePrestartScreenSetProgress(curProgress * 0.5f + 0.5f,
                                             nextProgress > 0 ? nextProgress * 0.5f + 0.5f : nextProgress);
}

void MainController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        IncrementSession();
        return;
    }
    // Stored even while an ad is showing; only the session event is held back then, as the ad is
    // what covers the game.
    lastUnfocusTime = engine::DateTime::UtcNow();
    if (!ads::AdsManager::NowShow()) sendSessionEvent();
}

void MainController::sendSessionEvent() {
    GameEventsAnalyticsManager::SendEvent__session(debug::FPSCounterLight::SessionFPS(), mWinCntForRateGameShow);
}

engine::Routine MainController::StartupRoutine() {
    // Read before Init runs, though used only after the services are up, so the later steps cannot
    // change the answer.
    const bool installSession = GlobalGameData::IsInstallSession();
    // The screen stays covered until LevelLoop or RefuseStart hides the fader.
    UIManager::ShowFaderNow();

    Flag stateReady;
    GlobalGameData::Init(stateReady.Setter());
    co_await WaitUntil(stateReady);

    if (!GlobalGameData::ConfigError().empty()) {
        co_await RefuseStart(GlobalGameData::ConfigError());
        co_return;
    }
    // LevelLoop uses mDLCLoader without a check of its own and relies on this one.
    if (!gamePlayController.Get() || !mDLCLoader) {
        co_await RefuseStart("[MainController] the main scene lacks its play controller or scene loader");
        co_return;
    }

    if (mServicesInitOrderManager) {
        Flag servicesReady;
        // Progress may be reported after this controller is destroyed; the reference then yields
        // null and the report is dropped.
        engine::Ref<MainController> self(this);
        mServicesInitOrderManager->InitServices(
            [self](float cur, float next) {
                if (MainController* controller = self.Get()) controller->ShowServicesProgress(cur, next);
            },
            servicesReady.Setter());
        co_await WaitUntil(servicesReady);
    } else {
        engine::Log::Error("[MainController] no service starter was wired; the outside services stay down");
    }

    if (installSession) GameEventsAnalyticsManager::SendEvent_user_props_debug();
    DailyHintManager::Init();

    // At most GDPRManager::ConsentWaitSeconds: an SDK that never reports leaves consent unknown.
    co_await GDPRManager::WaitUntilInited();
    GlobalGameData::RestoreGameMode = false;

    // Either answer lets the game go on, so the bool is ignored. The wait comes before LevelLoop,
    // which shows the first banner.
    Flag consentDone;
    auto consentSetter = consentDone.Setter();
    GDPRManager::ShowGDPR(GDPRShowTypes::OnGameStart, [consentSetter](bool) { consentSetter(); });
    co_await WaitUntil(consentDone);

    co_await LevelLoop();
}

// The reason is taken by value, because a coroutine keeps its parameters across waits while a
// reference could dangle. Setting mRefusal is what makes StartRefused() true.
engine::Routine MainController::RefuseStart(std::string reason) {
    mRefusal = reason;
    engine::Log::Error("[MainController] the level loop does not start: " + reason);
    // The player sees the reason instead of a covered screen.
    Flag prestartHidden;
    UIManager::HideGamePrestartScreen(prestartHidden.Setter());
    co_await WaitUntil(prestartHidden);
    Flag faderHidden;
    UIManager::HideFader(faderHidden.Setter());
    co_await WaitUntil(faderHidden);
    // With no popup screen the reason is still in the log and in mRefusal.
    if (ui::InfoPopupScreen* popup = UIManager::GetInfoPopupScreen())
        popup->Show(LocalizationManager::GetLoca("key_info_title"), reason, nullptr);
}

engine::Routine MainController::LevelLoop() {
    for (;;) {
        PlayController* play = gamePlayController.Get();
        if (!play) {
            co_await RefuseStart("[MainController] the play controller is gone");
            co_return;
        }
        Flag unloaded;
        play->UnloadUnUsed(unloaded.Setter());
        co_await WaitUntil(unloaded);

        Flag prestartHidden;
        UIManager::HideGamePrestartScreen(prestartHidden.Setter());
        co_await WaitUntil(prestartHidden);

        if (ui::PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Show(1, -1);
        ads::AdsManager::ShowBannerAd();

        Flag fetched;
        mDLCLoader->CheckNeedLoadSceneLogic(GlobalGameData::Level(), fetched.Setter());
        co_await WaitUntil(fetched);

        // Without a lock screen the flag is set on the spot, so the wait below passes.
        Flag unlocked;
        if (ui::NeedLoadLevelScreen* lock = UIManager::GetNeedLoadLevelScreen())
            lock->ShowFake(unlocked.Setter());
        else
            unlocked.Setter()();
        co_await WaitUntil(unlocked);

        play = gamePlayController.Get();
        // Back at the top of the loop the missing controller is found again and leads to
        // RefuseStart.
        if (!play) continue;
        Flag prepared;
        play->Init(prepared.Setter());
        co_await WaitUntil(prepared);

        if (ui::PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Hide(nullptr);
        Flag uncovered;
        UIManager::HideFader(uncovered.Setter());
        co_await WaitUntil(uncovered);

        // Shared with the callback, which may fire during StartGame itself; the wait below then
        // finds the value already there.
        auto result = std::make_shared<std::optional<Results>>();
        play = gamePlayController.Get();
        if (!play) continue;
        mInLevel = true;
        play->StartGame([result](Results r) { *result = r; }, [] {});
        // A level whose scene could not be loaded is not shown: its popup's retry is the next pass,
        // and the level is reported when it is really played.
        if (!play->LoadFailed()) {
            engine::PlayerPrefs::SetInt("savedata_gameplay_showed", 1);
            engine::PlayerPrefs::Save();
            if (auto entry = GlobalGameData::LevelDifficulty())
                GameEventsAnalyticsManager::SendEvent__level_start(entry->lvl, GlobalGameData::PlayedLevelsCount(),
                                                                   GlobalGameData::CurrentLevelLoop(), entry->GetSceneName());
        }

        auto finished = [result] { return result->has_value(); };
        co_await WaitUntil(finished);
        mInLevel = false;

        // The first star reaches the optional, the second its value; the wait above guarantees
        // that there is one.
        switch (**result) {
            case Results::Success:
                co_await SuccessSteps();
                break;
            // Skipping a level raises it like a success, but without the save, consent, rating and
            // ad steps.
            case Results::Next: {
                Flag covered;
                UIManager::ShowFader(covered.Setter());
                co_await WaitUntil(covered);
                GlobalGameData::LevelIncrease();
                break;
            }
            // The level number is left alone, so the next pass loads the same level again.
            case Results::Exit:
            case Results::RestartByPause:
            case Results::RestartByBomb:
            case Results::RestartByTime: {
                Flag covered;
                UIManager::ShowFader(covered.Setter());
                co_await WaitUntil(covered);
                if (ui::PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Show(1, -1);
                break;
            }
            case Results::FailTime:
            case Results::FailBomb:
            default:  // a value outside the range is handled like FailTime
                break;
        }
        // Passes cut short by `continue` are not counted.
        ++mPassesDone;
    }
}

engine::Routine MainController::SuccessSteps() {
    ++GlobalGameData::LevelsPerSessionFinished;
    ++mWinCntForRateGameShow;
    GlobalGameData::SaveDataFinishScreen();

    Flag consentDone;
    auto consentSetter = consentDone.Setter();
    GDPRManager::ShowGDPR(GDPRShowTypes::OnFinishLevel, [consentSetter](bool) { consentSetter(); });
    co_await WaitUntil(consentDone);

    // The level compared is the one just solved; it is raised at the end of these steps.
    if ((GlobalGameData::Level() == GlobalGameData::RatePopupShowLevel() || mWinCntForRateGameShow > 3) &&
        mCanShowRateGame) {
        // One offer per session: only IncrementSession sets this back to true. Apart from the
        // configured level, the fourth win is the first to pass the `> 3` test.
        mCanShowRateGame = false;
        mWinCntForRateGameShow = 0;
        co_await ShowRateGame();
    }

    Flag nextPressed;
    UIManager::ShowNextLevelState(nextPressed.Setter());
    co_await WaitUntil(nextPressed);

    Flag covered;
    UIManager::ShowFader(covered.Setter());
    co_await WaitUntil(covered);
    // Behind the fader the panel goes at once, so its fade-out never shows through when the fader
    // uncovers the next level.
    UIManager::HideNextLevelState();

    // The ad runs behind the fader. If none is ready the step is skipped, and whatever the ad's
    // result, the game moves on.
    if (ads::AdsManager::AdIsReady(ads::PlacementId::game_next_level, false)) {
        Flag adDone;
        auto adSetter = adDone.Setter();
        ads::AdsManager::ShowAd(ads::PlacementId::game_next_level, [adSetter](ads::AdShowResTypes) { adSetter(); });
        co_await WaitUntil(adDone);
    }
    GlobalGameData::LevelIncrease();
}

engine::Routine MainController::ShowRateGame() {
    // Counted before the screen is looked up, so an offer counts even when there is no screen or
    // its rules keep it away.
    ++mRateGameShownCount;
    ui::RateGameScreen* screen = UIManager::GetRateGameScreen();
    if (!screen) co_return;
    Flag hidden;
    engine::Ref<ui::RateGameScreen> ref(screen);
    // The popup calls back once it is gone, or at once when its rules keep it away.
    screen->Show(hidden.Setter());
    // A popup destroyed while open counts as hidden.
    auto over = [hidden, ref] { return hidden() || !ref.Get(); };
    co_await WaitUntil(over);
}

}  // namespace brenlow::game
