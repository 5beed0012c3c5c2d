#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// How the desktop ad-mediation SDK behaves: the "mediation" section of the SDK settings file
/// (`--sdk FILE`). The defaults are those of a player outside any consent region on a good
/// connection: every load fills after about a second, consent does not apply, 0.01 USD an impression.
struct MediationSettings {
    /// What the SDK answers about consent when it has started.
    enum class Consent { Applies = 0, DoesNotApply = 1, Unknown = 2, Never = 3 };
    /// Callback orders seen in the field.
    enum class Order {
        Normal = 0,                   ///< clicks and the reward while the ad is up, then hidden
        RewardAfterHidden = 1,        ///< the reward callback comes `lateSeconds` after hidden
        ClickAfterHidden = 2,         ///< click callbacks come `lateSeconds` after hidden
        DisplayFailedThenHidden = 3,  ///< a failed display is followed by hidden
    };

    /// Chance that one load fills (1: always, 0: never).
    double fill = 1.0;
    /// The consent state the start reports; Never: the start is never reported.
    Consent consent = Consent::DoesNotApply;
    /// The country code the start reports (two upper-case letters).
    std::string country = "US";
    /// Revenue of one impression, USD.
    double revenue = 0.01;
    /// Seconds one load takes, drawn evenly from [latencyLow, latencyHigh] with `seed`.
    double latencyLow = 0.5;
    double latencyHigh = 1.5;
    /// Seconds from InitializeSdk to the start report.
    double initLatency = 0.3;
    /// Seed of every draw (fill, latency, creatives).
    std::uint64_t seed = 1;
    /// Length of an interstitial, seconds (its countdown).
    double interstitialSeconds = 5;
    /// Length of a rewarded video, seconds; the reward comes at its end.
    double rewardedSeconds = 15;
    /// Chance that a show fails to display.
    double displayFail = 0;
    /// The order of the callbacks.
    Order order = Order::Normal;
    /// How late the late callbacks of `order` come, seconds.
    double lateSeconds = 0.5;
    /// Seconds between banner refreshes (each a new impression).
    double bannerRefreshSeconds = 30;
    /// A full-screen ad covers the game as its own screen does on a phone: the game loses focus while it
    /// is up and gets it back when it closes.
    bool takesFocus = true;

    /// Reads a section; none with `error` set to one line naming the first bad or unknown member.
    static std::optional<MediationSettings> Read(const engine::OrderedJson& section, std::string& error);
    /// The settings in use.
    static const MediationSettings& Current();
    /// Replaces the settings in use (the settings file, tests).
    static void SetCurrent(const MediationSettings& settings);
    /// Goes back to the defaults.
    static void ResetCurrent();
};

}  // namespace sdk
