#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/IAdsProvider.h"
#include "ads/IApplovinMaxAd.h"
#include "ads/IApplovinMaxAdsFactory.h"
#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/routines/Routine.h"
#include "sdk/mediation/IMediationSdk.h"
#include "services/InterfaceRef.h"

namespace brenlow::ads {

/// The production ad provider: starts the mediation SDK with the build's SDK key, settles the consent
/// state with the consent manager from what the SDK reports (waiting for it at most the consent
/// manager's ConsentWaitSeconds), then makes its three ad objects (interstitial, rewarded, banner),
/// which keep an ad loaded and turn each show into one outcome. Until then every request is answered
/// as not ready and a banner request is remembered.
class ApplovinMaxAdsProvider : public engine::Behaviour, public IAdsProvider {
public:
    /// Raised once the SDK has reported its start and the consent state is settled.
    static engine::OwnedEvent<ApplovinMaxAdsProvider> OnConsentInitedEvent;

    /// The mediation SDK of this run (the desktop SDK unless one was set).
    static sdk::IMediationSdk& Sdk();
    /// Uses `sdk` from now on (tests and tools); null goes back to making the desktop SDK on next use.
    static void SetSdk(std::shared_ptr<sdk::IMediationSdk> sdk);
    /// Tells the SDK whether the player consented to personalised ads.
    static void SetConsent(bool val);

    /// Sets the factory of the ad objects (the provider factory does; without one the provider uses its own).
    void SetupDI(IApplovinMaxAdsFactory* adsTypesFactory) { mAdsTypesFactory = adsTypesFactory; }
    /// Allows or forbids banners; forbidding also hides the banner.
    void ActivateBanner(bool activate);
    /// The ad objects exist and were initialised.
    bool Inited() const { return mInited; }
    /// The SDK reported its start and the consent state was settled.
    bool ConsentInited() const { return mConsentInited; }

    void Init(std::function<void()> complete) override;
    std::string GetNetworkName(AdTypes needAdType) override;
    std::string GetCreativeID(AdTypes needAdType) override;
    void ShowDebug() override;
    bool AdIsReady(PlacementId needPlacement, AdTypes needAdType) override;
    void ShowAd(PlacementId needPlacement, AdTypes needAdType, std::function<void(AdShowResTypes)> completeShowCallback) override;
    void ShowBanner() override;
    void HideBanner() override;

private:
    engine::Routine InitRoutine(std::function<void()> complete);
    void OnSdkInitialized(const sdk::MediationConfiguration& configuration);
    IApplovinMaxAd* AdOf(AdTypes type) const;

    bool mInited = false;
    bool mInitStarted = false;
    bool mConsentInited = false;
    services::InterfaceRef<IApplovinMaxAd> mAdInterstitial;
    services::InterfaceRef<IApplovinMaxAd> mAdRewarded;
    services::InterfaceRef<IApplovinMaxAd> mAdBanner;
    bool mShowBannerAfterInit = false;
    bool mCanShowBanner = true;
    IApplovinMaxAdsFactory* mAdsTypesFactory = nullptr;
    std::unique_ptr<IApplovinMaxAdsFactory> mOwnFactory;
    engine::EventConnection mSdkInitialized;
};

}  // namespace brenlow::ads
