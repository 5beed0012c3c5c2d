#include "sdk/facebook/DesktopFacebookSdk.h"

#include <memory>
#include <string>
#include <vector>

#include "../delivery/StandInFixture.h"

using sdk::DesktopFacebookSdk;
using sdk::FacebookSettings;

namespace {

// Digits alone; the case with "12ab" shows that an id containing letters makes the initialisation
// fail.
const std::string kAppId = "2871534096215830";

class DesktopFacebookSdkTest : public standin_test::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        // The observer is set on the class and not on an object, so it hears each SDK object a
        // test creates.
        DesktopFacebookSdk::SetObserver([this](const sdk::ServiceRecord& r) { seen.push_back(r); });
    }
    std::unique_ptr<DesktopFacebookSdk> Make(FacebookSettings::Start start = FacebookSettings::Start::Ok, double delay = 0.5) {
        // Changes just these two fields, so overlay times that a test has set beforehand stay in
        // force.
        settings.start = start;
        settings.startDelay = delay;
        return std::make_unique<DesktopFacebookSdk>(settings, Outbox().string());
    }
    std::filesystem::path Outbox() const { return dir / "facebook_outbox.jsonl"; }
    // An init whose completion notes `tag` and the SDK's state at that moment.
    void Init(DesktopFacebookSdk& fb, const std::string& tag, const std::string& appId = kAppId) {
        // The completion refers to the SDK object, so that object has to live until the frames
        // that may answer have run.
        fb.Init(appId, [this, tag, &fb] { answers.push_back(tag + (fb.IsInitialized() ? ":ok" : ":failed")); },
                [this](bool shown) { visibility.push_back(shown); });
    }

    FacebookSettings settings;
    std::vector<sdk::ServiceRecord> seen;
    std::vector<std::string> answers;
    std::vector<bool> visibility;
};

TEST_F(DesktopFacebookSdkTest, EveryCallerOfOneAttemptIsAnsweredInOrderWhenItEnds) {
    struct Case {
        FacebookSettings::Start start;
        std::string appId;
        std::vector<std::string> answers;
        bool initialised;
    };
    const Case cases[] = {
        {FacebookSettings::Start::Ok, kAppId, {"a:ok", "b:ok"}, true},
        {FacebookSettings::Start::Fail, kAppId, {"a:failed", "b:failed"}, false},
        {FacebookSettings::Start::Never, kAppId, {}, false},
        {FacebookSettings::Start::Ok, "12ab", {"a:failed", "b:failed"}, false},
    };
    for (const Case& c : cases) {
        answers.clear();
        seen.clear();
        auto fb = Make(c.start, 0.5);
        Init(*fb, "a", c.appId);
        Init(*fb, "b", c.appId);
        EXPECT_TRUE(answers.empty());
        // 27 frames, just short of the 0.5 s delay. Even the malformed id is not answered early.
        Run(0.45);
        EXPECT_TRUE(answers.empty());
        Run(10);
        EXPECT_EQ(answers, c.answers) << static_cast<int>(c.start) << " " << c.appId;
        EXPECT_EQ(fb->IsInitialized(), c.initialised);
        // The "initialised" record marks the end of an attempt, not its success: failed attempts
        // write one too, and one that never ends writes none.
        const int ends = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const auto& r) { return r.Call == "initialised"; }));
        EXPECT_EQ(ends, c.start == FacebookSettings::Start::Never ? 0 : 1) << "one attempt for both callers";
    }
}

TEST_F(DesktopFacebookSdkTest, AfterASuccessACallerHearsAtTheNextFrameAndAfterAFailureANewAttemptStarts) {
    auto fb = Make(FacebookSettings::Start::Ok, 0.1);
    Init(*fb, "first");
    Run(0.2);
    Init(*fb, "later");
    EXPECT_EQ(answers, std::vector<std::string>{"first:ok"}) << "not inside the call";
    // Exactly one frame, which is enough for a caller who comes after the success.
    Run(1.0 / 60);
    EXPECT_EQ(answers, (std::vector<std::string>{"first:ok", "later:ok"}));

    answers.clear();
    auto failing = Make(FacebookSettings::Start::Fail, 0.1);
    Init(*failing, "one");
    Run(0.2);
    // The failed attempt is over, so this call starts another and waits out the 0.1 s delay again.
    Init(*failing, "two");
    Run(0.2);
    EXPECT_EQ(answers, (std::vector<std::string>{"one:failed", "two:failed"}));
}

TEST_F(DesktopFacebookSdkTest, EventsAndPurchasesBeforeTheInitialisationAreRefusedAndAfterItKeptAndSent) {
    auto fb = Make(FacebookSettings::Start::Ok, 0.1);
    engine::ParamMap count;
    count.Set("count", 5);
    fb->LogAppEvent("custom_ad_view", std::nullopt, count);
    fb->LogPurchase(0.01f, "USD", {});
    EXPECT_TRUE(Logged("an app event before the SDK was initialised is dropped: custom_ad_view"));
    EXPECT_TRUE(Logged("a purchase before the SDK was initialised is dropped"));
    Init(*fb, "x");
    Run(0.2);
    fb->ActivateApp();
    fb->LogAppEvent("custom_ad_view", std::nullopt, count);
    fb->LogAppEvent("custom_ads_views_count_5", 1.0f, {});
    engine::ParamMap content;
    content.Set("fb_content_id", "DeskNet Exchange");
    fb->LogPurchase(0.01f, "USD", content);
    // The early event and purchase are missing from this list: they were dropped, not held back
    // until the initialisation.
    EXPECT_EQ(Calls(seen), (std::vector<std::string>{"init", "initialised", "activate_app", "event:custom_ad_view",
                                                     "event:custom_ads_views_count_5", "purchase"}));
    EXPECT_EQ(seen[3].Params.GetInt("count"), 5);
    EXPECT_FALSE(seen[3].Params.Has("value_to_sum")) << "no value to sum given, none written";
    EXPECT_EQ(seen[4].Params.GetDouble("value_to_sum"), 1.0);
    // Widening 0.01f to a double directly would give about 0.00999999978 and fail this exact
    // comparison.
    EXPECT_EQ(seen[5].Params.GetDouble("amount"), 0.01) << "the float 0.01f as the service reads it";
    EXPECT_EQ(seen[5].Params.GetString("currency"), "USD");
    EXPECT_EQ(seen[5].Params.GetString("fb_content_id"), "DeskNet Exchange");
    const auto lines = Lines(Outbox());
    ASSERT_EQ(lines.size(), seen.size());
    EXPECT_EQ(lines[5]["params"]["amount"].dump(), "0.01");
    // Purchases are numbered reports like events, so they carry a seq in the outbox.
    EXPECT_TRUE(lines[5].contains("seq"));
    // Searches the queue's files as well as the outbox.
    EXPECT_EQ(AllFiles().find(kAppId), std::string::npos) << "the application id is written nowhere";
}

TEST_F(DesktopFacebookSdkTest, ItsInterfaceCoversTheGameForAWhileAfterTheStart) {
    settings.overlayAt = 1.0;
    settings.overlayFor = 2.0;
    auto fb = Make(FacebookSettings::Start::Ok, 0.1);
    Init(*fb, "x");
    // The checks fall at 1.0, 1.2 and 3.2 s, on either side of 0.1 + 1.0 = 1.1 s, when the
    // interface appears, and 1.1 + 2.0 = 3.1 s, when it goes. The callback gets false when the
    // game is covered and true when it is visible again.
    Run(1.0);
    EXPECT_TRUE(visibility.empty());
    Run(0.2);
    EXPECT_EQ(visibility, std::vector<bool>{false});
    EXPECT_TRUE(fb->Covering());
    Run(2.0);
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
    EXPECT_FALSE(fb->Covering());
    std::vector<std::string> calls = Calls(seen);
    // One record for each change, covering and uncovering.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "hide_unity"), 2);
}

TEST_F(DesktopFacebookSdkTest, FloatsAreWrittenAsTheirShortestDecimal) {
    EXPECT_EQ(DesktopFacebookSdk::FloatAsDecimal(0.01f), 0.01);
    EXPECT_EQ(DesktopFacebookSdk::FloatAsDecimal(0.004f), 0.004);
    EXPECT_EQ(DesktopFacebookSdk::FloatAsDecimal(1.0f), 1.0);
    EXPECT_EQ(DesktopFacebookSdk::FloatAsDecimal(0.0f), 0.0);
    // Widened directly, 123.456f would be about 123.4560013. The shortest decimal that still names
    // the float is 123.456, and that is what must come back.
    EXPECT_EQ(DesktopFacebookSdk::FloatAsDecimal(123.456f), 123.456);
}

}  // namespace
