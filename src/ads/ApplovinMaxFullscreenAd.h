#pragma once

#include <string>
#include <vector>

#include "ads/IApplovinMaxAd.h"
#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/routines/RoutineHandle.h"
#include "sdk/mediation/IMediationSdk.h"

namespace brenlow::ads {

/// What the interstitial and the rewarded ad objects share: keeping an ad of their ad unit loaded
/// (a reload after every show, and after a failed load a reload after 2, 4, 8, … 64 seconds, back to
/// 2 after a success), readiness with the loaded ad's network and creative, and the revenue of every
/// paid impression. The SDK's callbacks are followed only for the object's own ad unit, through
/// connections that end with the object.
class ApplovinMaxFullscreenAd : public engine::Behaviour, public IApplovinMaxAd {
public:
    /// Seconds before the next load after `failures` failed loads in a row: 2^min(6, failures).
    static double RetryDelay(int failures);

    std::string NetworkName() override;
    std::string CreativeID() override;
    bool CanShow() override;
    void Hide() override {}
    void Init() override;

    /// Failed loads in a row.
    int RetryAttempt() const { return mRetryAttempt; }
    /// True while a show runs.
    bool Showing() const { return mShowing; }

protected:
    /// The SDK's format of this object.
    virtual sdk::MediationAdFormat Format() const = 0;
    /// The ad unit id (a build setting: never logged).
    virtual std::string AdUnitId() const = 0;
    /// "[ApplovinMaxAdInterstitial]" or "[ApplovinMaxAdRewarded]".
    virtual const char* LogPrefix() const = 0;
    /// The log line of a failed load, up to the error code's name.
    virtual const char* LoadFailedText() const = 0;
    /// The log line of a loaded ad.
    virtual const char* LoadedText() const = 0;
    /// Subscribes the format's own callbacks (display, click, hidden, …) into `connections`.
    virtual void SubscribeShowCallbacks(sdk::MediationAdCallbacks& callbacks, std::vector<engine::EventConnection>& connections) = 0;

    /// Starts loading after `delay` seconds (a load already waiting is replaced).
    void StartLoad(double delay);
    /// True for a callback about this object's ad unit.
    bool Mine(const sdk::MediationAdInfo& info) const { return info.adUnitIdentifier == AdUnitId(); }
    /// The SDK of this run.
    static sdk::IMediationSdk& Sdk();

    bool mShowing = false;

private:
    engine::Routine LoadAfter(double delay);
    void OnLoaded(const sdk::MediationAdInfo& info);
    void OnLoadFailed(const std::string& adUnit, const sdk::MediationError& error);
    void OnRevenuePaid(const sdk::MediationAdInfo& info);

    int mRetryAttempt = 0;
    std::string mNetworkName;
    std::string mCreativeID;
    engine::RoutineHandle mLoad;
    std::vector<engine::EventConnection> mConnections;
};

}  // namespace brenlow::ads
