/*
 * Brings up the mediation SDK in one coroutine, then routes each ad request to the ad object of
 * its type. Init starts InitRoutine, which suspends until OnSdkInitialized has settled the consent
 * state or the wait runs out; after that it makes the ad objects and sets mInited. Until that flag
 * is set, ad queries come back empty or false, ShowAd answers NotReady, and a permitted ShowBanner
 * is stored for the end of the routine. The SDK sits in one slot shared by all instances, which
 * SetSdk can replace.
 */
#include "ads/ApplovinMaxAdsProvider.h"


#include "ads/ApplovinMaxAdsFactory.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/Time.h"
#include "game/state/BuildSettings.h"
#include "sdk/mediation/DesktopMediationSdk.h"
#include "services/GDPRManager.h"

namespace brenlow::ads {

engine::OwnedEvent<ApplovinMaxAdsProvider> ApplovinMaxAdsProvider::OnConsentInitedEvent;

namespace {

std::shared_ptr<sdk::IMediationSdk>& SdkSlot() {
    // Never destroyed: the SDK's views and hooks must not be torn down among other statics at exit.
    static auto* slot = new std::shared_ptr<sdk::IMediationSdk>();
    return *slot;
}

}  // namespace

sdk::IMediationSdk& ApplovinMaxAdsProvider::Sdk() {
    auto& slot = SdkSlot();
    // The desktop SDK stands in for the platform binding.
    if (!slot) slot = std::make_shared<sdk::DesktopMediationSdk>();
    return *slot;
}

void ApplovinMaxAdsProvider::SetSdk(std::shared_ptr<sdk::IMediationSdk> sdk) {
    // The old SDK goes (with its views) once nothing refers to it any more.
    SdkSlot() = std::move(sdk);
}

void ApplovinMaxAdsProvider::SetConsent(bool val) { Sdk().SetHasUserConsent(val); }

void ApplovinMaxAdsProvider::Init(std::function<void()> complete) {
    if (mInitStarted) {
        engine::Log::Warning("[ApplovinMaxAdsProvider::init] Init called again; the first start goes on");
        return;
    }
    // Set before the routine starts, so an Init call made from inside it already finds the start
    // under way.
    mInitStarted = true;
    StartRoutine(InitRoutine(std::move(complete)));
}

engine::Routine ApplovinMaxAdsProvider::InitRoutine(std::function<void()> complete) {
    sdk::IMediationSdk& sdk = Sdk();
    // Connected before InitializeSdk, so a report raised during that call is not missed. In that
    // case the direct call below reaches the handler a second time, and its check of
    // mConsentInited makes that call do nothing.
    mSdkInitialized = sdk.OnSdkInitializedEvent().Connect(this, &ApplovinMaxAdsProvider::OnSdkInitialized);
    engine::Log::Info("[ApplovinMaxAdsProvider::init] Applovin InitializeSdk");
    sdk.SetVerboseLogging(false);
    sdk.SetSdkKey(game::BuildSettings::Current().APPLOVINMAX_SDK_KEY);
    sdk.InitializeSdk();
    // An SDK started before this provider has nothing more to report.
    if (sdk.IsInitialized()) OnSdkInitialized(sdk.Configuration());

    // A start that is never reported must not keep the ads away for good: after the consent manager's
    // wait the ads go on without personalisation (nothing passed consent on).
    const double end = engine::Time::RealtimeSinceStartup() + GDPRManager::ConsentWaitSeconds;
    // Ends the wait on whichever comes first. After a timeout the connection is still held by
    // mSdkInitialized, so a late report settles consent and raises the event even though the ads
    // already run.
    auto settled = [this, end] { return mConsentInited || engine::Time::RealtimeSinceStartup() >= end; };
    co_await engine::WaitUntil(settled);
    if (!mConsentInited)
        engine::Log::Warning("[ApplovinMaxAdsProvider::init] the SDK did not report its start; ads go on without personalisation");

    // Both settings are passed before the ad objects exist, so the first loads those objects start
    // already fall under them.
    sdk.SetIsAgeRestrictedUser(false);
    sdk.SetDoNotSell(false);

    // A factory given through SetupDI wins; otherwise one is made here and kept in mOwnFactory,
    // while the local pointer never owns anything.
    IApplovinMaxAdsFactory* factory = mAdsTypesFactory;
    if (!factory) {
        if (!mOwnFactory) mOwnFactory = std::make_unique<ApplovinMaxAdsFactory>();
        factory = mOwnFactory.get();
    }
    engine::Transform* own = GetTransform();
    mAdInterstitial = services::InterfaceRef<IApplovinMaxAd>(factory->CreateAdInstance(ApplovingMaxAdsTypes::Interstitial, own));
    mAdRewarded = services::InterfaceRef<IApplovinMaxAd>(factory->CreateAdInstance(ApplovingMaxAdsTypes::Rewarded, own));
    mAdBanner = services::InterfaceRef<IApplovinMaxAd>(factory->CreateAdInstance(ApplovingMaxAdsTypes::Banner, own));
    // A factory may return null for a format. That format is skipped here and later answers as not
    // ready, while the others work as usual.
    for (IApplovinMaxAd* ad : {mAdInterstitial.Get(), mAdRewarded.Get(), mAdBanner.Get()}) {
        if (ad) ad->Init();
    }
    // Must precede ShowBanner, which with mInited still false would only store the request again.
    // `complete` runs last, so its code can already ask for ads.
    mInited = true;
    if (mShowBannerAfterInit) ShowBanner();
    if (complete) complete();
}

void ApplovinMaxAdsProvider::OnSdkInitialized(const sdk::MediationConfiguration& configuration) {
    using State = sdk::MediationConfiguration::ConsentDialogState;
    if (mConsentInited) return;
    engine::Log::Info("[APPLOVIN inited]");
    // An unknown state is treated like Applies: both leave the consent dialog to be shown, and
    // DoesNotApply alone counts as accepted.
    switch (configuration.consentDialogState) {
        case State::Applies:
            engine::Log::Info("[APPLOVIN inited] Show user consent dialog");
            GDPRManager::SetNeedShowGDPR();
            break;
        case State::DoesNotApply:
            engine::Log::Info("[APPLOVIN inited] No need to show consent dialog, proceed with initialization");
            GDPRManager::SetAccepted();
            break;
        default:
            engine::Log::Info(
                "[APPLOVIN inited] Consent dialog state is unknown. Proceed with initialization, but check if the consent "
                "dialog should be shown on the next application initialization");
            GDPRManager::SetNeedShowGDPR();
            break;
    }
    // Set before the event is raised, so listeners that ask ConsentInited() get true, and it is
    // also what lets InitRoutine go on.
    mConsentInited = true;
    OnConsentInitedEvent.Invoke();
}

// Null comes back for a value outside the enumeration and for an ad object that was never made, so
// callers have to check the result.
IApplovinMaxAd* ApplovinMaxAdsProvider::AdOf(AdTypes type) const {
    switch (type) {
        case AdTypes::Rewarded: return mAdRewarded.Get();
        case AdTypes::Interstitial: return mAdInterstitial.Get();
        case AdTypes::Banner: return mAdBanner.Get();
    }
    return nullptr;
}

std::string ApplovinMaxAdsProvider::GetNetworkName(AdTypes needAdType) {
    if (!mInited || needAdType == AdTypes::Banner) return {};
    IApplovinMaxAd* ad = AdOf(needAdType);
    return ad ? ad->NetworkName() : std::string();
}

std::string ApplovinMaxAdsProvider::GetCreativeID(AdTypes needAdType) {
    if (!mInited || needAdType == AdTypes::Banner) return {};
    IApplovinMaxAd* ad = AdOf(needAdType);
    return ad ? ad->CreativeID() : std::string();
}

void ApplovinMaxAdsProvider::ShowDebug() {
    if (mInited) Sdk().ShowMediationDebugger();
}

// The placement plays no part in readiness: one loaded ad of a type serves all placements.
bool ApplovinMaxAdsProvider::AdIsReady(PlacementId /*needPlacement*/, AdTypes needAdType) {
    if (!mInited) return false;
    IApplovinMaxAd* ad = AdOf(needAdType);
    return ad && ad->CanShow();
}

void ApplovinMaxAdsProvider::ShowAd(PlacementId needPlacement, AdTypes needAdType,
                                    std::function<void(AdShowResTypes)> completeShowCallback) {
    // Each early exit goes through this helper, so a refused show still reports its outcome. It
    // refers to the callback rather than copying it, and so must not be used once the callback has
    // been moved into the ad object.
    auto notReady = [&completeShowCallback] {
        if (completeShowCallback) completeShowCallback(AdShowResTypes::NotReady);
    };
    if (!mInited) return notReady();
    if (needAdType == AdTypes::Banner) {
        engine::Log::Error("[ApplovinMaxAdsProvider] banners are shown with ShowBanner, not ShowAd");
        return notReady();
    }
    IApplovinMaxAd* ad = AdOf(needAdType);
    if (!ad) return notReady();
    ad->Show(std::string(PlacementIdName(needPlacement)), std::move(completeShowCallback));
}

// A request made while banners are forbidden is dropped, not stored: allowing them later shows
// nothing until ShowBanner is called again.
void ApplovinMaxAdsProvider::ShowBanner() {
    if (!mCanShowBanner) return;
    if (!mInited) {
        mShowBannerAfterInit = true;
        return;
    }
    mShowBannerAfterInit = false;
    if (IApplovinMaxAd* banner = mAdBanner.Get()) banner->Show(std::string(PlacementIdName(PlacementId::banner)), nullptr);
}

void ApplovinMaxAdsProvider::HideBanner() {
    // Cleared even before the start has finished, so a show followed by a hide during start-up
    // leaves no banner to appear afterwards.
    mShowBannerAfterInit = false;
    if (!mInited) return;
    if (IApplovinMaxAd* banner = mAdBanner.Get()) banner->Hide();
}

void ApplovinMaxAdsProvider::ActivateBanner(bool activate) {
    mCanShowBanner = activate;
    if (!activate) HideBanner();
}

// The engine's reset (tests, tools) drops the mediation SDK; the next use makes the desktop one anew.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset([] { ApplovinMaxAdsProvider::SetSdk(nullptr); });

}  // namespace brenlow::ads
