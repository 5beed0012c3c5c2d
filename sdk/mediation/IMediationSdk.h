#pragma once

#include <string>

#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "sdk/mediation/MediationAdCallbacks.h"
#include "sdk/mediation/MediationAdFormat.h"
#include "sdk/mediation/MediationConfiguration.h"

namespace sdk {

/// The ad-mediation SDK as the game uses it: start-up with the SDK key and the consent state it
/// reports, the privacy flags, load / readiness / show of full-screen ads per ad unit, the banner,
/// and the callbacks of each format. Main thread only; every callback comes later on the main
/// thread, never inside the call that caused it.
class IMediationSdk {
public:
    /// Where the banner sits.
    enum class BannerPosition { BottomCenter = 0, TopCenter = 1 };

    virtual ~IMediationSdk() = default;

    /// The SDK key (a build setting: never logged or written).
    virtual void SetSdkKey(const std::string& key) = 0;
    /// The SDK's own verbose logging.
    virtual void SetVerboseLogging(bool enabled) = 0;
    /// Starts the SDK; OnSdkInitializedEvent follows once it has started.
    virtual void InitializeSdk() = 0;
    /// True once the SDK has reported its start.
    virtual bool IsInitialized() const = 0;
    /// Raised once the SDK has started, with what it found out (consent state, country).
    virtual engine::Event<const MediationConfiguration&>& OnSdkInitializedEvent() = 0;
    /// The configuration reported at the start (defaults before that).
    virtual MediationConfiguration Configuration() const = 0;

    /// Whether the player consented to personalised ads.
    virtual void SetHasUserConsent(bool consent) = 0;
    /// Whether the player is under the age of consent.
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    /// Whether the player opted out of the sale of personal data.
    virtual void SetDoNotSell(bool doNotSell) = 0;

    /// Starts loading a full-screen ad (interstitial or rewarded) for an ad unit.
    virtual void LoadAd(MediationAdFormat format, const std::string& adUnit) = 0;
    /// True when a full-screen ad of the ad unit is loaded and can be shown.
    virtual bool IsAdReady(MediationAdFormat format, const std::string& adUnit) = 0;
    /// Shows the loaded ad of the ad unit under a placement name.
    virtual void ShowAd(MediationAdFormat format, const std::string& adUnit, const std::string& placement) = 0;

    /// Creates the banner of an ad unit at a position; it starts loading at once.
    virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
    /// Sets an extra parameter of the banner ("adaptive_banner" = "true" / "false").
    virtual void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) = 0;
    /// The colour behind the banner.
    virtual void SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) = 0;
    /// Puts the banner on screen (it appears once loaded).
    virtual void ShowBanner(const std::string& adUnit) = 0;
    /// Takes the banner off the screen.
    virtual void HideBanner(const std::string& adUnit) = 0;

    /// Opens the SDK's mediation debugger.
    virtual void ShowMediationDebugger() = 0;

    /// The callbacks of one format.
    virtual MediationAdCallbacks& Callbacks(MediationAdFormat format) = 0;
};

}  // namespace sdk
