/*
 * Feeds JSON text to the process-wide SDK settings and checks the values that the section types
 * then return from Current(). A successful Apply replaces the whole state: a section or member
 * left out goes back to its default, whatever an earlier call had set. A refused text must leave
 * the state as it was and give an error of one line. Because the state outlives a single test, the
 * fixture resets it on both sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sdk/appsflyer/AppsFlyerSettings.h"
#include "sdk/facebook/FacebookSettings.h"
#include "sdk/firebase/FirebaseSettings.h"
#include "sdk/mediation/MediationSettings.h"
#include "sdk/settings/SdkSettings.h"

using sdk::MediationSettings;
using sdk::SdkSettings;

namespace {

class SdkSettingsTest : public ::testing::Test {
protected:
    // Reset before as well as after, so that a test does not depend on what ran earlier in the
    // same process and leaves the defaults to whatever runs next.
    void SetUp() override { SdkSettings::ResetAll(); }
    void TearDown() override { SdkSettings::ResetAll(); }
};

TEST_F(SdkSettingsTest, DefaultsAreAPlayerOutsideAConsentRegionOnAGoodConnection) {
    const MediationSettings& s = MediationSettings::Current();
    EXPECT_EQ(s.fill, 1.0);
    EXPECT_EQ(s.consent, MediationSettings::Consent::DoesNotApply);
    EXPECT_DOUBLE_EQ(s.revenue, 0.01);
    // Only a positive upper bound is required here; the default range itself, 0.5 to 1.5, is
    // pinned by the rows of the fill and latency test.
    EXPECT_GT(s.latencyHigh, 0);
    EXPECT_EQ(s.order, MediationSettings::Order::Normal);
    EXPECT_TRUE(s.takesFocus);
    std::string error;
    // An empty object is a valid settings text: no section is required.
    ASSERT_TRUE(SdkSettings::Apply("{}", error));
}

TEST_F(SdkSettingsTest, ReadsEveryMemberOfTheMediationSection) {
    std::string error;
    // Where the test above states a default, the value given here differs from it, so a member
    // that was not read would show up. Whole numbers such as 1 and 20 have to be accepted for
    // fields that can also hold fractions.
    ASSERT_TRUE(SdkSettings::Apply(R"({"mediation": {"fill": 0.25, "consent": "never", "country": "DE", "revenue": 0.004,
        "latency_s": [0.5, 2], "init_latency_s": 1, "seed": 42, "interstitial_s": 3, "rewarded_s": 20, "display_fail": true,
        "order": "reward_after_hidden", "late_s": 0.8, "banner_refresh_s": 45,
        "takes_focus": false}})",
                                   error))
        << error;
    const MediationSettings& s = MediationSettings::Current();
    EXPECT_EQ(s.fill, 0.25);
    EXPECT_EQ(s.consent, MediationSettings::Consent::Never);
    EXPECT_EQ(s.country, "DE");
    EXPECT_DOUBLE_EQ(s.revenue, 0.004);
    // The two-element range is split: 0.5 becomes the lower bound and 2 the upper one.
    EXPECT_EQ(s.latencyLow, 0.5);
    EXPECT_EQ(s.latencyHigh, 2.0);
    EXPECT_EQ(s.initLatency, 1.0);
    EXPECT_EQ(s.seed, 42u);
    EXPECT_EQ(s.interstitialSeconds, 3.0);
    EXPECT_EQ(s.rewardedSeconds, 20.0);
    // The boolean true is stored as the number 1.0, just as it is for fill.
    EXPECT_EQ(s.displayFail, 1.0);
    EXPECT_EQ(s.order, MediationSettings::Order::RewardAfterHidden);
    EXPECT_EQ(s.lateSeconds, 0.8);
    EXPECT_EQ(s.bannerRefreshSeconds, 45.0);
    EXPECT_FALSE(s.takesFocus);
}

TEST_F(SdkSettingsTest, FillTakesTrueFalseOrAProbabilityAndLatencyANumberOrARange) {
    struct Case {
        const char* text;
        double fill, low, high;
    };
    // Rows without latency_s expect 0.5 to 1.5, which holds only if Apply starts from the defaults
    // and not from the row before. A single number gives a range with equal ends, so 0 becomes 0
    // to 0, and [1, 1] shows that equal ends are also accepted when written as a range. The last
    // row leaves fill out and expects its default, 1.
    const Case cases[] = {
        {R"({"mediation": {"fill": true}})", 1, 0.5, 1.5},
        {R"({"mediation": {"fill": false}})", 0, 0.5, 1.5},
        {R"({"mediation": {"fill": 0}})", 0, 0.5, 1.5},
        {R"({"mediation": {"fill": 1, "latency_s": 0}})", 1, 0, 0},
        {R"({"mediation": {"latency_s": [1, 1]}})", 1, 1, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(SdkSettings::Apply(c.text, error)) << c.text << ": " << error;
        EXPECT_EQ(MediationSettings::Current().fill, c.fill) << c.text;
        EXPECT_EQ(MediationSettings::Current().latencyLow, c.low) << c.text;
        EXPECT_EQ(MediationSettings::Current().latencyHigh, c.high) << c.text;
    }
}

TEST_F(SdkSettingsTest, RefusesABadFileWithOneLineAndChangesNothing) {
    std::string first;
    // Revenue 0.02 is not the default 0.01, so the check in the loop can tell an untouched state
    // from one that was reset.
    ASSERT_TRUE(SdkSettings::Apply(R"({"mediation": {"revenue": 0.02}})", first));
    struct Case {
        const char* text;
        // A part of the expected message, searched for with find, so the rest of the wording can
        // change without breaking the row.
        const char* error;
    };
    // "mediaton" and "fil" must stay misspelt: an unknown name is an error and is not skipped. [2,
    // 1] is refused because the range runs backwards, [1] because it has a single end. In the last
    // row the JSON escape puts a real line break into a member name; the message shows a question
    // mark in its place, which keeps the error on one line.
    const Case cases[] = {
        {"not json", "malformed JSON"},
        {"[1, 2]", "expected a JSON object with a section per SDK (mediation"},
        {R"({"mediaton": {}})", "unknown section \"mediaton\""},
        {R"({"mediation": {"fil": true}})", "mediation: unknown member \"fil\""},
        {R"({"mediation": {"fill": 1.5}})", "mediation.fill: expected true, false or a probability from 0 to 1"},
        {R"({"mediation": {"fill": "yes"}})", "mediation.fill: expected"},
        {R"({"mediation": {"consent": "maybe"}})",
         "mediation.consent: expected \"applies\", \"does_not_apply\", \"unknown\" or \"never\""},
        {R"({"mediation": {"revenue": -0.01}})", "mediation.revenue: expected a number from 0"},
        {R"({"mediation": {"latency_s": [2, 1]}})", "mediation.latency_s: expected seconds"},
        {R"({"mediation": {"latency_s": [1]}})", "mediation.latency_s: expected seconds"},
        {R"({"mediation": {"seed": -1}})", "mediation.seed: expected a whole number"},
        {R"({"mediation": {"seed": 1.5}})", "mediation.seed: expected a whole number"},
        {R"({"mediation": {"country": "de"}})", "mediation.country: expected two upper-case letters"},
        {R"({"mediation": {"order": "random"}})", "mediation.order: expected"},
        {R"({"mediation": {"takes_focus": 1}})", "mediation.takes_focus: expected"},
        {R"({"mediation": 3})", "mediation: expected an object"},
        {"{\"mediation\": {\"a\\nb\": 1}}", "mediation: unknown member \"a?b\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SdkSettings::Apply(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_DOUBLE_EQ(MediationSettings::Current().revenue, 0.02) << c.text;
    }
}

TEST_F(SdkSettingsTest, ThePartnerSectionsSetTheirStartsAndRefuseWhatTheyDoNotKnow) {
    EXPECT_EQ(sdk::FacebookSettings::Current().start, sdk::FacebookSettings::Start::Ok);
    EXPECT_TRUE(sdk::FirebaseSettings::Current().usable);
    // A negative time is how the settings express that no overlay appears.
    EXPECT_LT(sdk::FacebookSettings::Current().overlayAt, 0) << "by default the social SDK never covers the game";
    std::string error;
    ASSERT_TRUE(SdkSettings::Apply(R"({"appsflyer": {"start_delay_s": 5},
                                       "facebook": {"start": "never", "start_delay_s": 0.5, "overlay_at_s": 4, "overlay_s": 1},
                                       "firebase": {"usable": false, "check_delay_s": 1.5}})",
                                   error))
        << error;
    EXPECT_EQ(sdk::AppsFlyerSettings::Current().startDelay, 5);
    EXPECT_EQ(sdk::FacebookSettings::Current().start, sdk::FacebookSettings::Start::Never);
    EXPECT_EQ(sdk::FacebookSettings::Current().startDelay, 0.5);
    EXPECT_EQ(sdk::FacebookSettings::Current().overlayAt, 4);
    EXPECT_EQ(sdk::FacebookSettings::Current().overlayFor, 1);
    EXPECT_FALSE(sdk::FirebaseSettings::Current().usable);
    EXPECT_EQ(sdk::FirebaseSettings::Current().checkDelay, 1.5);
    // Only facebook is given this time, so the firebase values set above must be gone afterwards.
    // The resulting state is also the baseline for the refusals below.
    ASSERT_TRUE(SdkSettings::Apply(R"({"facebook": {"start": "fail"}})", error));
    EXPECT_EQ(sdk::FacebookSettings::Current().start, sdk::FacebookSettings::Start::Fail);
    EXPECT_TRUE(sdk::FirebaseSettings::Current().usable) << "a section left out is back to its defaults";

    struct Case {
        const char* text;
        const char* error;
    };
    // The baseline start is Fail while the default is Ok, so the check in the loop catches a reset
    // as well as a partly applied text. It looks at facebook for the appsflyer and firebase rows
    // too, since a refusal in one section must not disturb another. Quoted values such as "yes"
    // and "1" are refused, not converted.
    const Case cases[] = {
        {R"({"appsflyer": {"dev_key": "x"}})", "appsflyer: unknown member \"dev_key\""},
        {R"({"appsflyer": {"start_delay_s": -1}})", "appsflyer.start_delay_s: expected a number from 0"},
        {R"({"facebook": {"start": "later"}})", "facebook.start: expected \"ok\", \"fail\" or \"never\""},
        {R"({"facebook": {"start": true}})", "facebook.start: expected"},
        {R"({"facebook": {"app_id": "1"}})", "facebook: unknown member \"app_id\""},
        {R"({"firebase": {"usable": "yes"}})", "firebase.usable: expected true or false"},
        {R"({"firebase": {"check_delay_s": "1"}})", "firebase.check_delay_s: expected a number"},
        {R"({"firebase": []})", "firebase: expected an object"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(SdkSettings::Apply(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
        EXPECT_EQ(sdk::FacebookSettings::Current().start, sdk::FacebookSettings::Start::Fail) << "nothing changed by " << c.text;
    }
}

TEST_F(SdkSettingsTest, ASectionLeftOutOfTheFileGoesBackToItsDefaults) {
    std::string error;
    ASSERT_TRUE(SdkSettings::Apply(R"({"mediation": {"fill": false}})", error));
    // The empty text is applied as a full replacement, so fill goes from 0 back to 1.
    ASSERT_TRUE(SdkSettings::Apply("{}", error));
    EXPECT_EQ(MediationSettings::Current().fill, 1.0);
}

TEST_F(SdkSettingsTest, LoadsAFileAndNamesAMissingOne) {
    const auto path = std::filesystem::temp_directory_path() / "quarrow_sdk_settings_test.json";
    // The stream is a temporary, destroyed at the end of the statement; that flushes and closes
    // the file before LoadFile opens it.
    std::ofstream(path) << R"({"mediation": {"consent": "applies"}})";
    std::string error;
    ASSERT_TRUE(SdkSettings::LoadFile(path.string(), error)) << error;
    EXPECT_EQ(MediationSettings::Current().consent, MediationSettings::Consent::Applies);
    std::filesystem::remove(path);
    EXPECT_FALSE(SdkSettings::LoadFile(path.string(), error));
    // The error is compared whole and does not contain the path, so a caller that wants to show
    // the path has to add it.
    EXPECT_EQ(error, "cannot be read");
    // The list is compared in full and in order, so adding, removing or moving a section means
    // changing this line as well.
    EXPECT_EQ(SdkSettings::SectionNames(), (std::vector<std::string>{"mediation", "appsflyer", "facebook", "firebase", "vibration", "notifications"}));
}

}  // namespace
