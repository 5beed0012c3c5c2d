#pragma once

#include <functional>

#include "ads/AdShowResTypes.h"
#include "ads/IAdsWatchDispatcher.h"
#include "ads/PlacementId.h"
#include "engine/core/Behaviour.h"
#include "engine/events/EventSource.h"
#include "engine/events/OwnedEvent.h"
#include "services/initordermanager/IInitOrderService.h"

namespace brenlow::ads {

/// The ad manager as far as the start-up and the level loop need it. Until ad mediation is wired in,
/// no ad is ever ready and nothing is shown: every show reports NotReady at once.
class AdsManager : public engine::Behaviour,
                   public services::initordermanager::IInitOrderService,
                   public IAdsWatchDispatcher {
public:
    /// The live instance, or null.
    static AdsManager* s_instance;

    /// Raised when a show starts.
    static engine::OwnedEvent<AdsManager> OnAdStartedEvent;
    /// Raised when a show has ended and the caller's callback has run.
    static engine::OwnedEvent<AdsManager> OnAdFinishedEvent;

    /// Whether an ad for `needPlacement` can be shown now (never, for now).
    static bool AdIsReady(PlacementId needPlacement, bool dontShowWarning);
    /// Shows an ad; `completeShowCallback` runs exactly once (at once with NotReady, for now).
    static void ShowAd(PlacementId needPlacement, std::function<void(AdShowResTypes)> completeShowCallback);
    /// Shows the banner when the banner rules allow (no banner source yet: nothing shows).
    static void ShowBannerAd();
    /// A show is in progress.
    static bool NowShow();

    /// Ready at once: there is no provider to start.
    engine::Task<void> InitService(engine::CancellationToken token) override;
    /// Raised after an ad was watched.
    engine::Event<>& OnAdWatchEvent() override { return mOnAdWatchEvent; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventSource<> mOnAdWatchEvent;
};

}  // namespace brenlow::ads
