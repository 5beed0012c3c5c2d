#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/events/EventSource.h"
#include "sdk/mediation/IMediationSdk.h"

namespace sdk {

/// A test double of the mediation SDK: keeps every call in order, answers readiness as the test
/// says, and raises each callback when the test asks (Fire…), on the calling thread.
class RecordingMediationSdk : public IMediationSdk {
public:
    /// One call.
    struct Call {
        std::string name;    ///< "set_sdk_key", "initialise", "load", "is_ready", "show", "banner_show", …
        MediationAdFormat format = MediationAdFormat::Interstitial;
        std::string adUnit;  ///< the ad unit named, if any
        std::string text;    ///< the placement, the key, the extra parameter "key=value"
        bool flag = false;   ///< the value of a privacy flag or of verbose logging
    };

    void SetSdkKey(const std::string& key) override;
    void SetVerboseLogging(bool enabled) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return mInitialized; }
    engine::Event<const MediationConfiguration&>& OnSdkInitializedEvent() override { return mOnInitialized; }
    MediationConfiguration Configuration() const override { return mConfiguration; }
    void SetHasUserConsent(bool consent) override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetDoNotSell(bool doNotSell) override;
    void LoadAd(MediationAdFormat format, const std::string& adUnit) override;
    bool IsAdReady(MediationAdFormat format, const std::string& adUnit) override;
    void ShowAd(MediationAdFormat format, const std::string& adUnit, const std::string& placement) override;
    void CreateBanner(const std::string& adUnit, BannerPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner(const std::string& adUnit) override;
    void ShowMediationDebugger() override;
    MediationAdCallbacks& Callbacks(MediationAdFormat format) override;

    /// What IsAdReady answers for an ad unit (false until set).
    void SetReady(const std::string& adUnit, bool ready) { mReady[adUnit] = ready; }
    /// The last banner background colour set.
    engine::Color BannerBackground() const { return mBannerBackground; }

    /// Reports the start with `configuration`.
    void FireInitialized(const MediationConfiguration& configuration);
    /// Raises the callbacks of `format`.
    void FireLoaded(MediationAdFormat format, const MediationAdInfo& info);
    void FireLoadFailed(MediationAdFormat format, const std::string& adUnit, const MediationError& error);
    void FireDisplayed(MediationAdFormat format, const MediationAdInfo& info);
    void FireClicked(MediationAdFormat format, const MediationAdInfo& info);
    void FireHidden(MediationAdFormat format, const MediationAdInfo& info);
    void FireDisplayFailed(MediationAdFormat format, const MediationError& error, const MediationAdInfo& info);
    void FireRevenuePaid(MediationAdFormat format, const MediationAdInfo& info);
    void FireReward(const MediationAdInfo& info);

    /// Every call so far.
    const std::vector<Call>& Calls() const { return mCalls; }
    /// The names of the calls, in order.
    std::vector<std::string> Names() const;
    /// How many calls of `name` (of `format`, or of any format when `anyFormat`).
    int Count(const std::string& name, MediationAdFormat format = MediationAdFormat::Interstitial, bool anyFormat = true) const;
    /// Handlers subscribed to the callbacks of `format`, all callbacks together.
    std::size_t Subscribers(MediationAdFormat format);
    /// Forgets the calls.
    void Clear() { mCalls.clear(); }

private:
    void Add(std::string name, MediationAdFormat format = MediationAdFormat::Interstitial, std::string adUnit = {},
             std::string text = {}, bool flag = false);

    std::vector<Call> mCalls;
    std::map<std::string, bool> mReady;
    bool mInitialized = false;
    MediationConfiguration mConfiguration;
    engine::EventSource<const MediationConfiguration&> mOnInitialized;
    std::array<MediationAdCallbacks, 3> mCallbacks;
    engine::Color mBannerBackground{1, 1, 1, 1};
};

}  // namespace sdk
