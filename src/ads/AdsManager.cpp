/*
 * Runs one full ad show at a time through a provider and reports its start, outcome and watch
 * count to analytics. Static entry points work on the instance that Awake registers, and
 * InitService has to create the provider before anything can be shown. ShowAd sets nowShow and
 * starts ShowRoutine, which waits for the provider's callback, updates counts and interval times,
 * clears nowShow and answers the caller. Routine and callback share a PendingShow, and a
 * ShowAnswer covers the case where the routine is stopped during its wait.
 */
#include "ads/AdsManager.h"

#include <array>
#include <limits>
#include <utility>

#include "ads/AdsProviderFactory.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/gameevents/EventData.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/TimeSpan.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "services/InternetChecker.h"

namespace brenlow::ads {

namespace {

using analytics::adstargeting::AdsTargetingAnalyticsManager;
using analytics::gameevents::GameEventsAnalyticsManager;
using AvailableResult = GameEventsAnalyticsManager::VideoAdsAvailableResultTypes;
using game::GlobalGameData;

/// The ad type of every placement, by its number.
constexpr std::array<AdTypes, 10> kPlacementTypes = {
    AdTypes::Banner,        // banner
    AdTypes::Interstitial,  // start_level_start
    AdTypes::Interstitial,  // game_restart
    AdTypes::Interstitial,  // game_next_level_before
    AdTypes::Interstitial,  // game_next_level
    AdTypes::Interstitial,  // pause_restart
    AdTypes::Interstitial,  // pause_resume
    AdTypes::Rewarded,      // Add_Time
    AdTypes::Rewarded,      // Hint
    AdTypes::Rewarded,      // bonus_level_unlock
};

/// The lowest level of a level-gated placement (start_level_start … pause_resume); −1 for the others.
int LevelThreshold(PlacementId placement) {
    // The two next-level placements share one threshold and the two pause placements share
    // another. Banner and rewarded placements fall to -1, which checkPlacement takes as an open
    // gate.
    switch (placement) {
        case PlacementId::start_level_start: return GlobalGameData::ADStartShowOnLevel_StartLevelStart();
        case PlacementId::game_restart: return GlobalGameData::ADStartShowOnLevel_GameRestart();
        case PlacementId::game_next_level_before:
        case PlacementId::game_next_level: return GlobalGameData::ADStartShowOnLevel_GameNextLevel();
        case PlacementId::pause_restart:
        case PlacementId::pause_resume: return GlobalGameData::ADStartShowOnLevel_PauseResumeRestart();
        default: return -1;
    }
}

bool Online() { return services::InternetChecker::InternetAvailable(); }

}  // namespace

/// The show in progress as its routine and the provider's callback share it.
struct AdsManager::PendingShow {
    std::function<void(AdShowResTypes)> callback;
    AdShowResTypes result = AdShowResTypes::Canceled;
    // Set by the provider's callback; the routine's wait ends on it, and it makes a second answer
    // recognisable.
    bool done = false;
};

/// Answers the caller of one show exactly once. Held by the show routine: when the routine is stopped
/// before it answered (its host destroyed or deactivated), the caller hears Canceled, the manager
/// (if still there) is free for the next show, and the show's end is raised, so neither the level loop
/// nor the music wait for an outcome that can no longer come.
class AdsManager::ShowAnswer {
public:
    ShowAnswer(AdsManager* manager, std::shared_ptr<PendingShow> pending)
        : mManager(manager), mPending(std::move(pending)) {}
    ShowAnswer(const ShowAnswer&) = delete;
    ShowAnswer& operator=(const ShowAnswer&) = delete;
    // Runs when the routine's frame is destroyed, after a normal end as well, where mAnswered
    // makes it do nothing.
    ~ShowAnswer() {
        if (mAnswered) return;
        engine::Log::Warning("[AdsManager::ShowAd] the show ended with its host; answered Canceled");
        // Cleared before the caller is answered, so a callback that asks for another show is not
        // turned away by this one.
        if (AdsManager* manager = mManager.Get()) manager->nowShow = false;
        Answer(AdShowResTypes::Canceled);
        OnAdFinishedEvent.Invoke();
    }
    /// Hands the outcome to the caller (once).
    void Answer(AdShowResTypes result) {
        if (mAnswered) return;
        // Marked before the call, and the callback is moved to a local, so a callback that leads
        // back here cannot be run a second time.
        mAnswered = true;
        std::function<void(AdShowResTypes)> callback = std::move(mPending->callback);
        mPending->callback = nullptr;
        if (callback) callback(result);
    }

private:
    engine::Ref<AdsManager> mManager;
    std::shared_ptr<PendingShow> mPending;
    bool mAnswered = false;
};

engine::OwnedEvent<AdsManager> AdsManager::OnAdStartedEvent;
engine::OwnedEvent<AdsManager> AdsManager::OnAdFinishedEvent;

AdsManager::AdsManager() {
    // Both times start kInitialShowAgeSeconds in the past, so the first interval check counts that
    // age as time already waited.
    const engine::DateTime start = engine::DateTime::UtcNow() - engine::TimeSpan::FromSeconds(kInitialShowAgeSeconds);
    mLastInterstitialShowTime = start;
    mLastRewardedShowTime = start;
}

void AdsManager::Awake() {
    if (instance && instance != this) {
        engine::Log::Warning("[AdsManager] a second ad manager removes itself");
        engine::Destroy(GetGameObject());
        return;
    }
    // Reached by the first manager, or again by the registered one; a duplicate has returned above
    // without taking over the instance.
    instance = this;
    if (!GetTransform()->Parent()) engine::DontDestroyOnLoad(GetGameObject());
}

void AdsManager::OnDestroy() {
    // The comparison matters for a duplicate: its destruction must not unregister the manager that
    // stays.
    if (instance == this) instance = nullptr;
}

AdTypes AdsManager::PlacementAdType(PlacementId placement) {
    // The conversion to an unsigned index lets one comparison catch numbers outside the table on
    // both sides. Placement 7 gives Rewarded; 12 lies past the ten entries and counts as
    // Interstitial.
    const auto index = static_cast<std::size_t>(placement);
    return index < kPlacementTypes.size() ? kPlacementTypes[index] : AdTypes::Interstitial;
}

int AdsManager::AdsViewsCount() {
    // A negative cached value means not read yet, so the preferences are read once and the cache
    // answers afterwards, until ResetCachedCount puts it back to -1.
    if (adsViewsCount >= 0) return adsViewsCount;
    const int stored = engine::PlayerPrefs::GetInt(std::string(ADS_VIEWS_COUNT_PLAYER_PREFS), 0);
    if (stored < 0) {
        // A count cannot be negative: the stored value is damaged. Counting starts again from none.
        engine::Log::Error("[AdsManager] the stored ads-watched count is negative; counted from 0");
        adsViewsCount = 0;
    } else {
        adsViewsCount = stored;
    }
    return adsViewsCount;
}

void AdsManager::SetAdsViewsCount(int count) {
    adsViewsCount = count;
    engine::PlayerPrefs::SetInt(std::string(ADS_VIEWS_COUNT_PLAYER_PREFS), count);
    // Saved with each change, so the count does not depend on some later save of the preferences.
    engine::PlayerPrefs::Save();
}

void AdsManager::ResetCachedCount() { adsViewsCount = -1; }

bool AdsManager::NowShow() { return instance && instance->nowShow; }

// Decides whether level and timing allow a placement, without asking the provider for a loaded ad.
// Rewarded ads and banners skip the intervals. An interstitial needs its level reached and both
// intervals exceeded, and when refused it sends an availability event with the reason.
bool AdsManager::checkPlacement(PlacementId needPlacement) const {
    const AdTypes type = PlacementAdType(needPlacement);
    const int threshold = LevelThreshold(needPlacement);
    const bool gateOpen = threshold < 0 || GlobalGameData::Level() >= threshold;
    const engine::DateTime now = engine::DateTime::UtcNow();
    const double sinceInterstitial = (now - mLastInterstitialShowTime).TotalSeconds();
    const double sinceRewarded = (now - mLastRewardedShowTime).TotalSeconds();

    AvailableResult reason;
    if (gateOpen) {
        if (type != AdTypes::Interstitial) return true;
        // The comparisons are strict, so an interval of 30 seconds still refuses at exactly 30.
        // With intervals of 60 after a rewarded ad and 30 after an interstitial, elapsed times of
        // 100 and 20 give the interstitial reason; if both are too short, the rewarded reason is
        // reported.
        const bool rewardedOver = sinceRewarded > GlobalGameData::AdShowIntervalInterstitialByRewarded();
        const bool interstitialOver = sinceInterstitial > GlobalGameData::AdsShowInterval_Interstitial();
        if (rewardedOver && interstitialOver) return true;
        reason = rewardedOver ? AvailableResult::min_interval_interstitital : AvailableResult::min_interval_rewarded;
    } else {
        if (type != AdTypes::Interstitial) return false;
        reason = AvailableResult::game_design;
    }
    IAdsProvider* provider = currentAdsProvider.Get();
    GameEventsAnalyticsManager::SendEvent__video_ads_available(
        type, needPlacement, reason, provider ? provider->GetNetworkName(type) : std::string(),
        provider ? provider->GetCreativeID(type) : std::string(), Online());
    return false;
}

bool AdsManager::AdIsReady(PlacementId needPlacement, bool dontShowWarning) {
    if (!instance || instance->nowShow) return false;
    IAdsProvider* provider = instance->currentAdsProvider.Get();
    if (!provider || !instance->checkPlacement(needPlacement)) return false;

    const AdTypes type = PlacementAdType(needPlacement);
    const bool ready = provider->AdIsReady(needPlacement, type);
    // A quiet query skips the warning panel and the event below. The event checkPlacement sends
    // for a refused interstitial has already gone out by then.
    if (dontShowWarning) return ready;
    const bool online = Online();
    // The panel appears for rewarded ads alone, and not while offline.
    if (!ready && type == AdTypes::Rewarded && online)
        services::InternetChecker::ShowWarningPanel(
            localization::LocalizationManager::GetLoca("key_no_internet_panel_no_ads"));
    GameEventsAnalyticsManager::SendEvent__video_ads_available(
        type, needPlacement, ready ? AvailableResult::success : AvailableResult::not_available,
        provider->GetNetworkName(type), provider->GetCreativeID(type), online);
    return ready;
}

// Levels and intervals are not tested here, so a caller that wants them respected asks AdIsReady
// first. The callback may run before this returns, as it does for the refusals below.
void AdsManager::ShowAd(PlacementId needPlacement, std::function<void(AdShowResTypes)> completeShowCallback) {
    if (!instance) {
        // A caller waiting for the outcome would wait for ever; nothing can be shown.
        engine::Log::Warning("[AdsManager::ShowAd] no ad manager; answered NotReady");
        if (completeShowCallback) completeShowCallback(AdShowResTypes::NotReady);
        return;
    }
    // An inactive manager cannot host the show routine.
    if (!instance->currentAdsProvider.Get() || instance->nowShow || !instance->GetGameObject()->ActiveInHierarchy()) {
        if (completeShowCallback) completeShowCallback(AdShowResTypes::Canceled);
        return;
    }
    instance->mCurPlacement = needPlacement;
    // Set before the routine starts, so a handler of the started event that asks for another show
    // is answered Canceled.
    instance->nowShow = true;
    auto pending = std::make_shared<PendingShow>();
    pending->callback = std::move(completeShowCallback);
    instance->StartRoutine(instance->ShowRoutine(needPlacement, std::move(pending)));
}

engine::Routine AdsManager::ShowRoutine(PlacementId placement, std::shared_ptr<PendingShow> pending) {
    // Created ahead of the wait, so stopping the routine there still answers the caller through
    // the destructor.
    ShowAnswer answer(this, pending);
    const AdTypes type = PlacementAdType(placement);
    mLateWatchStored = false;

    OnAdStartedEvent.Invoke();
    pending->result = AdShowResTypes::Canceled;
    pending->done = false;
    IAdsProvider* provider = currentAdsProvider.Get();
    // Names are taken at the start and kept in members, because the watch report needs them later,
    // when the provider may be gone.
    mCurNetworkName = provider ? provider->GetNetworkName(type) : std::string();
    mCurCreativeID = provider ? provider->GetCreativeID(type) : std::string();
    GameEventsAnalyticsManager::SendEvent__video_ads_started(type, placement,
                                                             GameEventsAnalyticsManager::VideoAdsStartedResult::start,
                                                             mCurNetworkName, mCurCreativeID, Online());

    // The provider may have gone with a handler of the started event.
    provider = currentAdsProvider.Get();
    if (provider) {
        // The callback holds the show weakly: a provider that keeps it beyond the end of the
        // routine does not keep the show alive, and a late answer finds nothing to change.
        std::weak_ptr<PendingShow> weak = pending;
        provider->ShowAd(placement, type, [weak](AdShowResTypes result) {
            std::shared_ptr<PendingShow> show = weak.lock();
            if (!show) return;
            if (show->done) {
                engine::Log::Warning("[AdsManager::ShowAd] the provider answered a show twice; the first answer holds");
                return;
            }
            show->result = result;
            show->done = true;
        });
        // A provider that goes away during the show can no longer answer: the show ends as Canceled.
        auto over = [this, pending] { return pending->done || !currentAdsProvider.Get(); };
        // The provider may already have answered inside its ShowAd, in which case the condition
        // holds from the start.
        co_await engine::WaitUntil(over);
    }
    const AdShowResTypes result = pending->done ? pending->result : AdShowResTypes::Canceled;

    if ((result == AdShowResTypes::ClickAndWatch || result == AdShowResTypes::Watched) && type != AdTypes::Banner)
        CountWatchedAd();
    // Canceled and Clicked are reported as watches too, with their outcome; NotReady alone is left
    // out.
    if (result != AdShowResTypes::NotReady) {
        ReportWatch(result, false);
    } else if (mLateWatchStored) {
        // Nothing was shown: the late report stored when focus went away must not be sent later.
        analytics::gameevents::EventData::RemoveLateEvent(analytics::gameevents::GameEventsNames::video_ads_watch);
    }
    mLateWatchStored = false;

    const engine::DateTime now = engine::DateTime::UtcNow();
    // The interval restarts when the show ends, whatever its outcome, and for the type just shown.
    // An interstitial that ends Canceled therefore delays the next one as a watched one does.
    if (type == AdTypes::Interstitial) mLastInterstitialShowTime = now;
    if (type == AdTypes::Rewarded) mLastRewardedShowTime = now;
    // The manager is free before the caller hears the result, so the callback can start the next
    // show directly.
    nowShow = false;
    answer.Answer(result);
    OnAdFinishedEvent.Invoke();
}

void AdsManager::CountWatchedAd() {
    const int before = AdsViewsCount();
    // At the largest int the count stays put, because adding one would be signed overflow.
    const int count = before < std::numeric_limits<int>::max() ? before + 1 : before;
    SetAdsViewsCount(count);
    AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(count);
    // Milestones match exact values: going from 4 to 5 sends the event for 5, and 6 sends none.
    // The count rises in steps of one, so no milestone is jumped over.
    switch (count) {
        case 40: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_40(); break;
        case 20: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20(); break;
        case 10: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10(); break;
        case 5: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5(); break;
        default: break;
    }
    mOnAdWatchEvent.Invoke();
}

void AdsManager::ReportWatch(AdShowResTypes result, bool late) const {
    const AdTypes type = PlacementAdType(mCurPlacement);
    // Without a difficulty entry the report falls back to the plain level number and an empty
    // level name.
    const auto entry = GlobalGameData::LevelDifficulty();
    const int levelNumber = entry ? entry->lvl : GlobalGameData::Level();
    const std::string levelName = entry ? entry->GetSceneName() : std::string();
    if (late) {
        GameEventsAnalyticsManager::SendEventLate__video_ads_watch(
            type, mCurPlacement, levelNumber, levelName, GlobalGameData::PlayedLevelsCount(),
            GlobalGameData::CurrentLevelLoop(), result, mCurNetworkName, mCurCreativeID, Online());
    } else {
        GameEventsAnalyticsManager::SendEvent__video_ads_watch(
            type, mCurPlacement, levelNumber, levelName, GlobalGameData::PlayedLevelsCount(),
            GlobalGameData::CurrentLevelLoop(), result, mCurNetworkName, mCurCreativeID, Online());
    }
}

void AdsManager::OnApplicationFocus(bool hasFocus) {
    // Gaining focus, or losing it outside a show, changes nothing. Losing it during a show stores
    // a Canceled report for later sending, and the flag lets ShowRoutine remove that report if the
    // outcome is NotReady.
    if (hasFocus || !nowShow) return;
    ReportWatch(AdShowResTypes::Canceled, true);
    mLateWatchStored = true;
}

// Banners go straight to the provider: this path neither checks nor sets nowShow, raises no
// started or finished event and leaves the interval times alone.
void AdsManager::ShowBannerAd() {
    if (!instance) return;
    IAdsProvider* provider = instance->currentAdsProvider.Get();
    if (!provider) return;
    // The setting holds the banner back during session 1 and has no effect from session 2 on.
    if (GlobalGameData::SessionsCount() == 1 && GlobalGameData::BannerAdNotActiveInFirsSession()) return;
    if (!GlobalGameData::CanShowBanner()) return;
    provider->ShowBanner();
    engine::Log::Info("[AdsManager] Show Banner");
}

void AdsManager::HideBannerAd() {
    if (!instance) return;
    if (IAdsProvider* provider = instance->currentAdsProvider.Get()) provider->HideBanner();
}

void AdsManager::ShowDebug() {
    if (!instance) return;
    if (IAdsProvider* provider = instance->currentAdsProvider.Get()) provider->ShowDebug();
}

void AdsManager::SetupDI(AdsProviderTypes providerType, std::unique_ptr<IAdsProviderFactory> factory) {
    // Takes effect when called before the first InitService, which picks the type and creates the
    // provider once. A null factory keeps the one already set.
    mProviderType = providerType;
    if (factory) mAdsProviderFactory = std::move(factory);
}

// The first call creates and starts the provider; later calls just wait for it. The task also
// completes when ads are unavailable, the token is cancelled or the manager is inactive, so
// completion does not prove that the provider is ready.
engine::Task<void> AdsManager::InitService(engine::CancellationToken token) {
    engine::TaskCompletionSource<void> done;
    engine::Task<void> task = done.GetTask();
    if (!mInitStarted) {
        // Set before the creation is tried, so a failure is not repeated: later calls find no
        // provider and complete at once.
        mInitStarted = true;
        if (!mAdsProviderFactory) mAdsProviderFactory = std::make_unique<AdsProviderFactory>();
        // The build settings were checked when they were read, so their name is a provider type.
        const AdsProviderTypes type = mProviderType.value_or(
            AdsProviderTypesFromName(game::BuildSettings::Current().adsProvider).value_or(AdsProviderTypes::ApplovinMax));
        IAdsProvider* provider = mAdsProviderFactory->CreateAdsProvider(type, GetTransform());
        currentAdsProvider = services::InterfaceRef<IAdsProvider>(provider);
        if (!currentAdsProvider.Get()) {
            engine::Log::Error(std::string("[AdsManager::InitService] no ad provider of type ") +
                               std::string(AdsProviderTypesName(type)) + "; ads are unavailable");
            done.SetResult();
            return task;
        }
        // The provider may call back after the manager has been destroyed, so the callback looks
        // the manager up instead of holding a bare pointer.
        engine::Ref<AdsManager> self(this);
        provider->Init([self] {
            if (AdsManager* manager = self.Get()) manager->mProviderInited = true;
        });
    }
    // The provider may have called back within Init, and then no routine is needed.
    if (mProviderInited || !currentAdsProvider.Get()) {
        done.SetResult();
        return task;
    }
    if (token.IsCancellationRequested() || !GetGameObject()->ActiveInHierarchy()) {
        done.SetResult();
        return task;
    }
    // A cancelled token ends the wait without error: the provider keeps starting in the background.
    mInitRegistration = token.Register([done] { done.SetResult(); });
    StartRoutine(InitRoutine(done));
    return task;
}

engine::Routine AdsManager::InitRoutine(engine::TaskCompletionSource<void> done) {
    // Three things end the wait: the provider is ready, a cancelled token has completed the task,
    // or the provider is gone and can no longer report.
    auto ready = [this, done] { return mProviderInited || done.IsCompleted() || !currentAdsProvider.Get(); };
    co_await engine::WaitUntil(ready);
    // The wait is over, so a later cancellation has no reason to reach this task.
    mInitRegistration.Unregister();
    done.SetResult();
}

// The engine's reset (tests, tools) makes the next read of the views count go to the preferences.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&AdsManager::ResetCachedCount);

}  // namespace brenlow::ads
