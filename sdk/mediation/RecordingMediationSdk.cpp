/*
 * Imitates a mediation SDK in memory: requests become entries in one ordered list, and no ad is
 * loaded or shown. Results come from the test, which sets readiness per ad unit and calls the Fire
 * methods to raise events on whatever handlers the code under test subscribed. Requests and events
 * are not linked, so a load or show leads to no callback by itself. Fire methods leave the list
 * untouched, and Names and Count read it back.
 */
#include "sdk/mediation/RecordingMediationSdk.h"

#include <algorithm>

namespace sdk {

// Calls that have no format of their own are stored as Interstitial, so a Count limited to
// Interstitial includes them when the name matches.
void RecordingMediationSdk::Add(std::string name, MediationAdFormat format, std::string adUnit, std::string text, bool flag) {
    mCalls.push_back(Call{std::move(name), format, std::move(adUnit), std::move(text), flag});
}

void RecordingMediationSdk::SetSdkKey(const std::string& key) { Add("set_sdk_key", MediationAdFormat::Interstitial, {}, key); }
void RecordingMediationSdk::SetVerboseLogging(bool enabled) {
    Add("set_verbose_logging", MediationAdFormat::Interstitial, {}, {}, enabled);
}
// Only notes the request; IsInitialized stays false until FireInitialized runs.
void RecordingMediationSdk::InitializeSdk() { Add("initialise"); }
void RecordingMediationSdk::SetHasUserConsent(bool consent) { Add("set_consent", MediationAdFormat::Interstitial, {}, {}, consent); }
void RecordingMediationSdk::SetIsAgeRestrictedUser(bool restricted) {
    Add("set_age_restricted", MediationAdFormat::Interstitial, {}, {}, restricted);
}
void RecordingMediationSdk::SetDoNotSell(bool doNotSell) { Add("set_do_not_sell", MediationAdFormat::Interstitial, {}, {}, doNotSell); }
void RecordingMediationSdk::LoadAd(MediationAdFormat format, const std::string& adUnit) { Add("load", format, adUnit); }

bool RecordingMediationSdk::IsAdReady(MediationAdFormat format, const std::string& adUnit) {
    // Asking is itself recorded, so code that polls adds one "is_ready" entry each time.
    Add("is_ready", format, adUnit);
    // Readiness is looked up by ad unit alone; the format has no influence. Using find keeps a
    // question from inserting an entry.
    const auto it = mReady.find(adUnit);
    return it != mReady.end() && it->second;
}

void RecordingMediationSdk::ShowAd(MediationAdFormat format, const std::string& adUnit, const std::string& placement) {
    Add("show", format, adUnit, placement);
}

void RecordingMediationSdk::CreateBanner(const std::string& adUnit, BannerPosition position) {
    // Any position other than BottomCenter is recorded as "top_center".
    Add("banner_create", MediationAdFormat::Banner, adUnit, position == BannerPosition::BottomCenter ? "bottom_center" : "top_center");
}

void RecordingMediationSdk::SetBannerExtraParameter(const std::string& adUnit, const std::string& key, const std::string& value) {
    Add("banner_set_extra_parameter", MediationAdFormat::Banner, adUnit, key + "=" + value);
}

void RecordingMediationSdk::SetBannerBackgroundColor(const std::string& adUnit, engine::Color color) {
    // Call has no colour field, so the value is kept here: one for all ad units, the latest
    // winning.
    mBannerBackground = color;
    Add("banner_set_background_color", MediationAdFormat::Banner, adUnit);
}

void RecordingMediationSdk::ShowBanner(const std::string& adUnit) { Add("banner_show", MediationAdFormat::Banner, adUnit); }
void RecordingMediationSdk::HideBanner(const std::string& adUnit) { Add("banner_hide", MediationAdFormat::Banner, adUnit); }
void RecordingMediationSdk::ShowMediationDebugger() { Add("show_debugger"); }

MediationAdCallbacks& RecordingMediationSdk::Callbacks(MediationAdFormat format) {
    // Clamps the index to the array: with 3 entries, a format value of 5 gives min(5, 2) = 2, the
    // last entry.
    return mCallbacks[std::min<std::size_t>(static_cast<std::size_t>(format), mCallbacks.size() - 1)];
}

void RecordingMediationSdk::FireInitialized(const MediationConfiguration& configuration) {
    // State is stored before the event is raised, so a handler that asks IsInitialized or
    // Configuration already gets the new values.
    mInitialized = true;
    mConfiguration = configuration;
    mOnInitialized.Invoke(configuration);
}

void RecordingMediationSdk::FireLoaded(MediationAdFormat format, const MediationAdInfo& info) { Callbacks(format).mLoaded.Invoke(info); }
void RecordingMediationSdk::FireLoadFailed(MediationAdFormat format, const std::string& adUnit, const MediationError& error) {
    Callbacks(format).mLoadFailed.Invoke(adUnit, error);
}
void RecordingMediationSdk::FireDisplayed(MediationAdFormat format, const MediationAdInfo& info) {
    Callbacks(format).mDisplayed.Invoke(info);
}
void RecordingMediationSdk::FireClicked(MediationAdFormat format, const MediationAdInfo& info) { Callbacks(format).mClicked.Invoke(info); }
void RecordingMediationSdk::FireHidden(MediationAdFormat format, const MediationAdInfo& info) { Callbacks(format).mHidden.Invoke(info); }
void RecordingMediationSdk::FireDisplayFailed(MediationAdFormat format, const MediationError& error, const MediationAdInfo& info) {
    Callbacks(format).mDisplayFailed.Invoke(error, info);
}
void RecordingMediationSdk::FireRevenuePaid(MediationAdFormat format, const MediationAdInfo& info) {
    Callbacks(format).mRevenuePaid.Invoke(info);
}
void RecordingMediationSdk::FireReward(const MediationAdInfo& info) {
    // Rewards go only to the Rewarded callbacks, with the same fixed reward each time.
    Callbacks(MediationAdFormat::Rewarded).mReward.Invoke(MediationReward{"reward", 1}, info);
}

std::vector<std::string> RecordingMediationSdk::Names() const {
    std::vector<std::string> names;
    for (const Call& c : mCalls) names.push_back(c.name);
    return names;
}

int RecordingMediationSdk::Count(const std::string& name, MediationAdFormat format, bool anyFormat) const {
    // The format matters only when anyFormat is false. As it defaults to true, Count("load",
    // MediationAdFormat::Banner) counts loads of every format.
    return static_cast<int>(std::count_if(mCalls.begin(), mCalls.end(), [&](const Call& c) {
        return c.name == name && (anyFormat || c.format == format);
    }));
}

std::size_t RecordingMediationSdk::Subscribers(MediationAdFormat format) {
    MediationAdCallbacks& c = Callbacks(format);
    return c.mLoaded.Count() + c.mLoadFailed.Count() + c.mDisplayed.Count() + c.mClicked.Count() + c.mHidden.Count() +
           c.mDisplayFailed.Count() + c.mRevenuePaid.Count() + c.mReward.Count();
}

}  // namespace sdk
