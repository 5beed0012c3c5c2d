#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdShowResTypes.h"
#include "ads/AdTypes.h"
#include "ads/AdsProviderTypes.h"
#include "ads/IAdsProvider.h"
#include "ads/IAdsProviderFactory.h"
#include "ads/IAdsWatchDispatcher.h"
#include "ads/PlacementId.h"
#include "engine/core/Behaviour.h"
#include "engine/events/EventSource.h"
#include "engine/events/OwnedEvent.h"
#include "engine/tasks/CancellationTokenRegistration.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/time/DateTime.h"
#include "services/InterfaceRef.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::ads {

/// The single gatekeeper between the game and the ad provider. It admits an ad at a placement (level
/// thresholds and the two minimum intervals of the configuration), asks the provider whether one is
/// loaded, shows it and waits for the outcome, counts the ads watched and reports every step. Its
/// operations are class-wide and work on the one live manager; without one, nothing is shown and a
/// show is answered NotReady at once.
class AdsManager : public engine::Behaviour,
                   public services::initordermanager::IInitOrderService,
                   public IAdsWatchDispatcher {
public:
    /// Key of the ads-watched counter in the preferences store.
    static constexpr std::string_view ADS_VIEWS_COUNT_PLAYER_PREFS = "quarrow_ads_views_count";
    /// Seconds before creation that both last-show times start at, so the first ad of a run is not held back.
    static constexpr double kInitialShowAgeSeconds = 1000.0;

    /// Raised when a show starts.
    static engine::OwnedEvent<AdsManager> OnAdStartedEvent;
    /// Raised when a show has ended and the caller's callback has run.
    static engine::OwnedEvent<AdsManager> OnAdFinishedEvent;

    /// The live manager, or null.
    static AdsManager* Instance() { return instance; }

    /// Whether an ad may be shown at `needPlacement` now and one is loaded; reports
    /// video_ads_available (refusals by level or interval are reported whatever `dontShowWarning` says).
    static bool AdIsReady(PlacementId needPlacement, bool dontShowWarning);
    /// Shows an ad; `completeShowCallback` runs exactly once with the outcome (NotReady at once without
    /// a manager, Canceled at once without a provider or while another show runs).
    static void ShowAd(PlacementId needPlacement, std::function<void(AdShowResTypes)> completeShowCallback);
    /// Shows the banner when the banner rules of the level and the session allow.
    static void ShowBannerAd();
    /// Hides the banner.
    static void HideBannerAd();
    /// Opens the provider's own debugging screen.
    static void ShowDebug();
    /// Ads watched so far on this installation (persistent).
    static int AdsViewsCount();
    /// A show is in progress.
    static bool NowShow();
    /// The ad type of a placement (Interstitial for a value outside the table).
    static AdTypes PlacementAdType(PlacementId placement);
    /// Forgets the cached ads-watched counter, so the next read goes to the store (a new store).
    static void ResetCachedCount();

    /// Chooses the provider InitService asks the factory for (else the build setting adsProvider,
    /// ApplovinMax by default) and, when `factory` is given, the factory too (else an
    /// AdsProviderFactory). Call before InitService.
    void SetupDI(AdsProviderTypes providerType, std::unique_ptr<IAdsProviderFactory> factory = nullptr);
    /// Creates the provider under this object and starts it; completes once it is ready or `token`
    /// is cancelled (the provider goes on starting in the background).
    engine::Task<void> InitService(engine::CancellationToken token) override;
    /// Raised after every show that counts as watched.
    engine::Event<>& OnAdWatchEvent() override { return mOnAdWatchEvent; }
    /// The provider in use, or null.
    IAdsProvider* CurrentProvider() const { return currentAdsProvider.Get(); }
    /// The provider reported itself ready.
    bool ProviderInited() const { return mProviderInited; }

    /// Both last-show times start kInitialShowAgeSeconds before now.
    AdsManager();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    struct PendingShow;
    class ShowAnswer;

    bool checkPlacement(PlacementId needPlacement) const;
    engine::Routine ShowRoutine(PlacementId placement, std::shared_ptr<PendingShow> pending);
    engine::Routine InitRoutine(engine::TaskCompletionSource<void> done);
    void CountWatchedAd();
    void ReportWatch(AdShowResTypes result, bool late) const;
    static void SetAdsViewsCount(int count);

    static inline AdsManager* instance = nullptr;
    static inline int adsViewsCount = -1;

    services::InterfaceRef<IAdsProvider> currentAdsProvider;
    std::unique_ptr<IAdsProviderFactory> mAdsProviderFactory;
    std::optional<AdsProviderTypes> mProviderType;  // none: the build setting
    engine::DateTime mLastInterstitialShowTime;
    engine::DateTime mLastRewardedShowTime;
    PlacementId mCurPlacement = PlacementId::Add_Time;
    std::string mCurNetworkName;
    std::string mCurCreativeID;
    bool nowShow = false;
    bool mLateWatchStored = false;  // this show's late video_ads_watch is in the store
    bool mProviderInited = false;
    bool mInitStarted = false;
    engine::CancellationTokenRegistration mInitRegistration;
    engine::EventSource<> mOnAdWatchEvent;
};

}  // namespace brenlow::ads
