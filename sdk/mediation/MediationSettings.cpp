/*
 * Turns the "mediation" section into a settings value and holds the one copy in use. Read only
 * parses and checks; its result takes effect once it is passed to SetCurrent. The three accessors
 * at the end share the object inside Slot.
 */
#include "sdk/mediation/MediationSettings.h"

#include "sdk/settings/SectionReader.h"

namespace sdk {

namespace {

// Created with the defaults on first use. Current returns a reference to this object, so a caller
// that keeps it sees later SetCurrent and ResetCurrent calls.
MediationSettings& Slot() {
    static MediationSettings settings;
    return settings;
}

// The length is tested first, so both indexes exist. "us" and "USA" both fail.
bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

}  // namespace

std::optional<MediationSettings> MediationSettings::Read(const engine::OrderedJson& section, std::string& error) {
    MediationSettings s;
    SectionReader r("mediation", section);
    r.Probability("fill", s.fill);
    int consent = static_cast<int>(s.consent);
    // The names must stay in the order of the enum's values, because the number is cast straight
    // back: "does_not_apply" is entry 1, Consent::DoesNotApply.
    r.Choice("consent", consent, {"applies", "does_not_apply", "unknown", "never"});
    s.consent = static_cast<Consent>(consent);
    r.Text("country", s.country, 2);
    r.Number("revenue", s.revenue, 0, 1000);
    r.SecondsRange("latency_s", s.latencyLow, s.latencyHigh, 600);
    r.Number("init_latency_s", s.initLatency, 0, 600);
    std::int64_t seed = static_cast<std::int64_t>(s.seed);
    // The lower bound of 0 keeps the cast back to unsigned from changing the value.
    r.Integer("seed", seed, 0, INT64_MAX);
    s.seed = static_cast<std::uint64_t>(seed);
    r.Number("interstitial_s", s.interstitialSeconds, 0.5, 600);
    r.Number("rewarded_s", s.rewardedSeconds, 0.5, 600);
    r.Probability("display_fail", s.displayFail);
    int order = static_cast<int>(s.order);
    r.Choice("order", order, {"normal", "reward_after_hidden", "click_after_hidden", "display_failed_then_hidden"});
    s.order = static_cast<Order>(order);
    r.Number("late_s", s.lateSeconds, 0, 60);
    r.Number("banner_refresh_s", s.bannerRefreshSeconds, 5, 3600);
    r.Bool("takes_focus", s.takesFocus);
    error = r.Finish();
    // Checked only when the reader found nothing, so its error is not overwritten.
    if (error.empty() && !IsCountryCode(s.country)) error = "mediation.country: expected two upper-case letters";
    if (!error.empty()) return std::nullopt;
    return s;
}

const MediationSettings& MediationSettings::Current() { return Slot(); }

void MediationSettings::SetCurrent(const MediationSettings& settings) { Slot() = settings; }

void MediationSettings::ResetCurrent() { Slot() = MediationSettings(); }

}  // namespace sdk
