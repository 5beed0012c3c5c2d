/*
 * Runs DesktopMediationSdk through starting, loading, showing and closing ads, with time advanced
 * by hand in frames of 1/60 s. Tests change settings, build the SDK with Make, call it, run frames
 * and then look at two sources: the callbacks connected for an ad format and the records the
 * static observer collects in seen. Full-screen ads are operated through their buttons, found by
 * name in the scene. Callbacks of loads and full-screen ads arrive on a later frame, so a test has
 * to call Run before it expects them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Files.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequestManager.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "sdk/mediation/DesktopMediationSdk.h"

using sdk::DesktopMediationSdk;
using sdk::MediationAdFormat;
using sdk::MediationAdInfo;
using sdk::MediationConfiguration;
using sdk::MediationError;
using sdk::MediationSettings;

namespace {

// Long enough to be accepted as a key, unlike the "short" used for the refused start. The key and
// the ad units are distinct texts, so the last test can search the outbox for each of them.
const std::string kKey(86, 'k');
const std::string kInter = "0123456789abcdef";
const std::string kReward = "fedcba9876543210";
const std::string kBanner = "00112233aabbccdd";

// One record as the observer heard it, stamped with the engine's clock so that tests can measure
// the time between two calls.
struct Seen {
    std::string call;
    engine::ParamMap params;
    double t;
};

class DesktopMediationSdkTest : public ::testing::Test {
protected:
    // Scene, clock, screen and observer are static state shared by the tests in this process, so
    // they are put into a known state before each one.
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        engine::SceneManager::Reset();
        engine::Time::Reset();
        engine::Screen::SetSize(540, 960);
        // The directory carries the test's name, so tests do not share an outbox, and leftovers of
        // an earlier run are deleted first.
        mDir = std::filesystem::temp_directory_path() /
               ("quarrow_mediation_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir);
        DesktopMediationSdk::SetObserver([this](const std::string& call, const engine::ParamMap& p) {
            seen.push_back({call, p, engine::Time::RealtimeSinceStartup()});
        });
        // Equal bounds make the load latency exactly 1 s. Tests rely on this: nothing has loaded
        // after 0.9 s and the ad is there after 1.1 s.
        settings.latencyLow = settings.latencyHigh = 1.0;
        settings.initLatency = 0.5;
    }
    void TearDown() override {
        // The SDK goes first, while the observer, the scene and the directory with its outbox
        // still exist. The observer is cleared next because it captures this fixture.
        sdkUnderTest.reset();
        DesktopMediationSdk::SetObserver({});
        engine::WebRequestManager::SetNetworkEnabled(true);
        engine::SceneManager::Reset();
        engine::Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(mDir);
    }

    // Settings must be changed before this call, as they are handed over here. A second call
    // destroys the previous SDK, so references from an earlier Make must not be used afterwards.
    // The new object is built before the old one is destroyed, and both use the same outbox path.
    DesktopMediationSdk& Make() {
        sdkUnderTest = std::make_unique<DesktopMediationSdk>(settings, (mDir / "mediation_outbox.jsonl").string());
        return *sdkUnderTest;
    }
    static void Run(double seconds) {
        // The small tolerance keeps rounding in the summed t from adding a frame: Run(1.0 / 60) is
        // exactly one frame and Run(1) is 60.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine::FrameLoop::RunFrame(1.0 / 60);
    }
    // Readiness queries are left out, so a test may ask IsAdReady at any point without changing
    // the sequence it expects.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            if (s.call != "is_ready") out.push_back(s.call);
        return out;
    }
    // Searches from the newest record back and gives null when there is none. The pointer leads
    // into seen, so it is good only until the next record is added or the list is cleared.
    const Seen* Last(const std::string& call) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->call == call) return &*it;
        return nullptr;
    }
    int CountOf(const std::string& call) const {
        int n = 0;
        for (const Seen& s : seen) n += s.call == call ? 1 : 0;
        return n;
    }
    std::string Outbox() const {
        std::string text;
        engine::Files::ReadAll((mDir / "mediation_outbox.jsonl").string(), text);
        return text;
    }
    // Loads the ad unit of `format` and runs until it is ready.
    void Loaded(DesktopMediationSdk& sdk, MediationAdFormat format, const std::string& unit) {
        sdk.LoadAd(format, unit);
        Run(1.1);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(sdk.IsAdReady(format, unit));
    }
    // Gives null when no such button is in the scene. Callers use the result directly, so the ad
    // or banner must already be on screen.
    static engine::Button* ButtonNamed(const char* name) {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->GetGameObject()->Name() == name) return b;
        return nullptr;
    }

    MediationSettings settings;
    std::vector<Seen> seen;
    std::unique_ptr<DesktopMediationSdk> sdkUnderTest;
    std::filesystem::path mDir;
};

TEST_F(DesktopMediationSdkTest, StartReportsTheConsentStateAndCountryAfterItsDelay) {
    using State = MediationConfiguration::ConsentDialogState;
    struct Case {
        MediationSettings::Consent consent;
        State state;
        const char* name;
    };
    const Case cases[] = {{MediationSettings::Consent::Applies, State::Applies, "applies"},
                          {MediationSettings::Consent::DoesNotApply, State::DoesNotApply, "does_not_apply"},
                          {MediationSettings::Consent::Unknown, State::Unknown, "unknown"}};
    for (const Case& c : cases) {
        seen.clear();
        settings.consent = c.consent;
        settings.country = "DE";
        DesktopMediationSdk& sdk = Make();
        std::vector<MediationConfiguration> reports;
        auto connection = sdk.OnSdkInitializedEvent().Connect(&reports, [&](const MediationConfiguration& m) { reports.push_back(m); });
        sdk.SetSdkKey(kKey);
        sdk.InitializeSdk();
        EXPECT_TRUE(reports.empty()) << "never inside the call";
        // The start delay is 0.5 s: after 0.4 s there is no report, and after 0.6 s in total there
        // is exactly one.
        Run(0.4);
        EXPECT_TRUE(reports.empty());
        Run(0.2);
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_EQ(reports[0].consentDialogState, c.state);
        EXPECT_EQ(reports[0].countryCode, "DE");
        EXPECT_TRUE(sdk.IsInitialized());
        ASSERT_NE(Last("initialised"), nullptr);
        EXPECT_EQ(Last("initialised")->params.GetString("consent"), c.name);
        EXPECT_EQ(Last("initialise")->params.GetBool("key_accepted"), true);
    }
}

TEST_F(DesktopMediationSdkTest, AStartThatNeverAnswersAndABadKeyReportNothing) {
    settings.consent = MediationSettings::Consent::Never;
    DesktopMediationSdk& never = Make();
    never.SetSdkKey(kKey);
    never.InitializeSdk();
    // Sixty times the start delay, so a late answer would have shown up.
    Run(30);
    EXPECT_FALSE(never.IsInitialized());
    EXPECT_EQ(CountOf("initialised"), 0);

    settings.consent = MediationSettings::Consent::DoesNotApply;
    DesktopMediationSdk& badKey = Make();
    badKey.SetSdkKey("short");
    badKey.InitializeSdk();
    Run(5);
    EXPECT_FALSE(badKey.IsInitialized());
    // The refusal is noted in the record of the start itself; no error is reported through the
    // initialised event.
    EXPECT_EQ(Last("initialise")->params.GetBool("key_accepted"), false);
}

TEST_F(DesktopMediationSdkTest, ALoadFillsAfterItsLatencyWithTheAdOfTheSeed) {
    DesktopMediationSdk& sdk = Make();
    std::vector<MediationAdInfo> loaded;
    auto connection = sdk.Callbacks(MediationAdFormat::Interstitial).OnAdLoadedEvent().Connect(&loaded, [&](const MediationAdInfo& i) {
        loaded.push_back(i);
    });
    sdk.LoadAd(MediationAdFormat::Interstitial, kInter);
    Run(0.9);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(sdk.IsAdReady(MediationAdFormat::Interstitial, kInter));
    Run(0.2);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].adUnitIdentifier, kInter);
    EXPECT_FALSE(loaded[0].networkName.empty());
    // rfind with position 0 returns 0 only when the text begins with "crv-", so this is a prefix
    // check.
    EXPECT_EQ(loaded[0].creativeIdentifier.rfind("crv-", 0), 0u);
    EXPECT_DOUBLE_EQ(loaded[0].revenue, 0.01);
    EXPECT_TRUE(sdk.IsAdReady(MediationAdFormat::Interstitial, kInter));
    EXPECT_FALSE(sdk.IsAdReady(MediationAdFormat::Rewarded, kInter)) << "readiness is per format and ad unit";

    // The same seed draws the same ads.
    const std::string first = loaded[0].creativeIdentifier;
    loaded.clear();
    // A new SDK with unchanged settings starts its draws from the beginning, so its first ad must
    // equal the first ad of the previous one.
    DesktopMediationSdk& again = Make();
    auto again_connection = again.Callbacks(MediationAdFormat::Interstitial).OnAdLoadedEvent().Connect(
        &loaded, [&](const MediationAdInfo& i) { loaded.push_back(i); });
    again.LoadAd(MediationAdFormat::Interstitial, kInter);
    Run(1.1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].creativeIdentifier, first);
}

TEST_F(DesktopMediationSdkTest, LoadsFailWithNamedErrors) {
    struct Case {
        double fill;
        bool network;
        MediationError::Code code;
    };
    // The last case has neither fill nor network and shows which error wins: NoNetwork.
    const Case cases[] = {{0.0, true, MediationError::Code::NoFill},
                          {1.0, false, MediationError::Code::NoNetwork},
                          {0.0, false, MediationError::Code::NoNetwork}};
    for (const Case& c : cases) {
        seen.clear();
        settings.fill = c.fill;
        DesktopMediationSdk& sdk = Make();
        std::vector<MediationError> errors;
        auto connection = sdk.Callbacks(MediationAdFormat::Rewarded).OnAdLoadFailedEvent().Connect(
            &errors, [&](const std::string& unit, const MediationError& e) {
                EXPECT_EQ(unit, kReward);
                errors.push_back(e);
            });
        // The switch is static, so it is turned on again before the first ASSERT that could leave
        // the test early.
        engine::WebRequestManager::SetNetworkEnabled(c.network);
        sdk.LoadAd(MediationAdFormat::Rewarded, kReward);
        Run(1.1);
        engine::WebRequestManager::SetNetworkEnabled(true);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].code, c.code);
        EXPECT_EQ(Last("load_failed")->params.GetString("code"), std::string(MediationError::CodeName(c.code)));
        EXPECT_FALSE(sdk.IsAdReady(MediationAdFormat::Rewarded, kReward));
    }
}

TEST_F(DesktopMediationSdkTest, FillIsAProbabilityDrawnFromTheSeed) {
    settings.fill = 0.5;
    settings.latencyLow = 0.2;
    settings.latencyHigh = 0.8;
    DesktopMediationSdk& sdk = Make();
    int filled = 0, failed = 0;
    std::vector<double> latencies;
    // Each round loads one ad and, if it was filled, uses it up, so that the next round starts
    // with nothing ready. With a fill of 0.5 about 20 of the 40 loads should succeed; the limits
    // below accept 9 to 31.
    for (int i = 0; i < 40; ++i) {
        const double start = engine::Time::RealtimeSinceStartup();
        sdk.LoadAd(MediationAdFormat::Interstitial, kInter);
        Run(0.9);
        // The newest "loaded" record may belong to an earlier round. It counts only if it is later
        // than this round's start; otherwise the round ended in a failure.
        const Seen* end = Last("loaded") && Last("loaded")->t > start ? Last("loaded") : Last("load_failed");
        ASSERT_NE(end, nullptr);
        latencies.push_back(end->t - start);
        if (sdk.IsAdReady(MediationAdFormat::Interstitial, kInter)) {
            ++filled;
            sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "p");  // use it up
            Run(0.05);
            ButtonNamed("AdCloseButton")->onClick.Invoke();
            Run(0.05);
        } else {
            ++failed;
        }
    }
    EXPECT_GT(filled, 8);
    EXPECT_GT(failed, 8);
    for (double l : latencies) {
        EXPECT_GE(l, 0.2 - 1e-9);
        // Results are delivered on frames, so a latency of 0.8 s may be seen up to one frame
        // later, at about 0.817 s. That is still within the 0.9 s each round runs.
        EXPECT_LE(l, 0.8 + 1.0 / 60 + 1e-9);
    }
}

TEST_F(DesktopMediationSdkTest, AnInterstitialIsShownClickedAndClosedInTheView) {
    DesktopMediationSdk& sdk = Make();
    Loaded(sdk, MediationAdFormat::Interstitial, kInter);
    auto& cb = sdk.Callbacks(MediationAdFormat::Interstitial);
    std::vector<std::string> order;
    auto a = cb.OnAdDisplayedEvent().Connect(&order, [&](const MediationAdInfo& i) { order.push_back("displayed:" + i.placement); });
    auto b = cb.OnAdRevenuePaidEvent().Connect(&order, [&](const MediationAdInfo& i) {
        order.push_back("revenue:" + std::to_string(i.revenue).substr(0, 4));
    });
    auto c = cb.OnAdClickedEvent().Connect(&order, [&](const MediationAdInfo&) { order.push_back("clicked"); });
    auto d = cb.OnAdHiddenEvent().Connect(&order, [&](const MediationAdInfo&) { order.push_back("hidden"); });
    // Drops the records of the load, so the sequence checked at the end begins with "show".
    seen.clear();
    sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "game_next_level");
    // The view opens inside the call, but the displayed and revenue callbacks wait for the next
    // frame.
    EXPECT_TRUE(order.empty());
    ASSERT_NE(sdk.AdView(), nullptr);
    EXPECT_TRUE(sdk.AdView()->IsOpen());
    Run(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"displayed:game_next_level", "revenue:0.01"}));
    ButtonNamed("AdClickThrough")->onClick.Invoke();
    Run(1.0 / 60);
    EXPECT_TRUE(sdk.AdView()->IsOpen()) << "a click leaves the ad up";
    Run(5);
    EXPECT_TRUE(sdk.AdView()->Finished());
    EXPECT_DOUBLE_EQ(sdk.AdView()->RemainingSeconds(), 0);
    ButtonNamed("AdCloseButton")->onClick.Invoke();
    // Closing works the same way: the view is gone at once, while the hidden callback needs one
    // more frame.
    EXPECT_FALSE(sdk.AdView()->IsOpen());
    Run(1.0 / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"displayed:game_next_level", "revenue:0.01", "clicked", "hidden"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"show", "displayed", "revenue_paid", "clicked", "hidden"}));
    EXPECT_FALSE(sdk.IsAdReady(MediationAdFormat::Interstitial, kInter)) << "a shown ad is used up";
    EXPECT_EQ(Last("revenue_paid")->params.GetString("currency"), "USD");
}

TEST_F(DesktopMediationSdkTest, ARewardedAdRewardsAtItsEndInEachCallbackOrder) {
    using Order = MediationSettings::Order;
    struct Case {
        Order order;
        bool click;
        bool watchToEnd;
        std::vector<std::string> calls;  // after show
        double lastAfterHidden;          // seconds from hidden to the last callback
    };
    // The reward depends on watching to the end and not on a click: the second case clicks, closes
    // early and gets none. The last two cases move one callback behind hidden by 0.5 s, which game
    // code has to cope with when it waits for the reward or the click.
    const std::vector<Case> cases = {
        {Order::Normal, false, true, {"displayed", "revenue_paid", "rewarded", "hidden"}, 0},
        {Order::Normal, true, false, {"displayed", "revenue_paid", "clicked", "hidden"}, 0},
        {Order::Normal, false, false, {"displayed", "revenue_paid", "hidden"}, 0},
        {Order::RewardAfterHidden, false, true, {"displayed", "revenue_paid", "hidden", "rewarded"}, 0.5},
        {Order::ClickAfterHidden, true, true, {"displayed", "revenue_paid", "rewarded", "hidden", "clicked"}, 0.5},
    };
    for (const Case& c : cases) {
        settings.order = c.order;
        settings.rewardedSeconds = 15;
        DesktopMediationSdk& sdk = Make();
        Loaded(sdk, MediationAdFormat::Rewarded, kReward);
        seen.clear();
        sdk.ShowAd(MediationAdFormat::Rewarded, kReward, "Hint");
        Run(1);
        if (c.click) ButtonNamed("AdClickThrough")->onClick.Invoke();
        // Together with the second already run this makes 16 s, past the 15 s of the ad, or 4 s
        // for an ad closed early.
        Run(c.watchToEnd ? 15 : 3);
        ButtonNamed("AdCloseButton")->onClick.Invoke();
        Run(2);
        std::vector<std::string> calls = Calls();
        // Removes the leading "show", which the expected lists do not contain.
        calls.erase(calls.begin());
        EXPECT_EQ(calls, c.calls) << static_cast<int>(c.order);
        // When hidden is itself the last record the difference is 0. The tolerance of 0.05 s is
        // three frames.
        EXPECT_NEAR(seen.back().t - Last("hidden")->t, c.lastAfterHidden, 0.05);
    }
}

// Writes the focus changes the game hears into a shared list.
class FocusProbe : public engine::Behaviour {
public:
    // Not owned. It stays null between AddComponent and the assignment in the test, so focus
    // changes in that time are ignored.
    std::vector<std::string>* out = nullptr;
    void OnApplicationFocus(bool hasFocus) override {
        if (out) out->push_back(hasFocus ? "focus:gained" : "focus:lost");
    }
};

TEST_F(DesktopMediationSdkTest, AFullScreenAdTakesTheGamesFocusWhileItIsUp) {
    struct Case {
        const char* name;
        bool takesFocus;
        bool failsOnScreen;  // the ad stops playing once up, instead of being closed
        std::vector<std::string> order;
    };
    // Focus is lost before displayed and regained before hidden or display_failed, so the game
    // already has its focus back when it handles the end of the ad. An ad that breaks off must
    // give the focus back as well.
    const std::vector<Case> cases = {
        {"closed", true, false, {"focus:lost", "displayed", "focus:gained", "hidden"}},
        {"stopped playing", true, true, {"focus:lost", "displayed", "focus:gained", "display_failed"}},
        {"takes_focus off", false, false, {"displayed", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.takesFocus = c.takesFocus;
        DesktopMediationSdk& sdk = Make();
        Loaded(sdk, MediationAdFormat::Interstitial, kInter);
        std::vector<std::string> order;
        auto* probe = engine::GameObject::Create("FocusProbe")->AddComponent<FocusProbe>();
        probe->out = &order;
        auto& cb = sdk.Callbacks(MediationAdFormat::Interstitial);
        auto a = cb.OnAdDisplayedEvent().Connect(&order, [&](const MediationAdInfo&) { order.push_back("displayed"); });
        auto b = cb.OnAdHiddenEvent().Connect(&order, [&](const MediationAdInfo&) { order.push_back("hidden"); });
        auto f = cb.OnAdDisplayFailedEvent().Connect(
            &order, [&](const MediationError&, const MediationAdInfo&) { order.push_back("display_failed"); });
        sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "game_next_level");
        EXPECT_TRUE(order.empty()) << "nothing inside the call";
        Run(1);
        if (c.failsOnScreen) {
            sdk.AdView()->FailDisplay();
        } else {
            ButtonNamed("AdCloseButton")->onClick.Invoke();
        }
        Run(0.1);
        EXPECT_EQ(order, c.order);
        // The probe writes into this round's local list, so it has to be gone before the list is
        // destroyed and the next round begins.
        engine::DestroyImmediate(probe->GetGameObject());
    }
}

TEST_F(DesktopMediationSdkTest, AShowThatCannotHappenFailsToDisplay) {
    DesktopMediationSdk& sdk = Make();
    std::vector<MediationError::Code> codes;
    auto connection = sdk.Callbacks(MediationAdFormat::Interstitial).OnAdDisplayFailedEvent().Connect(
        &codes, [&](const MediationError& e, const MediationAdInfo&) { codes.push_back(e.code); });
    // Nothing has been loaded yet, so this show ends in NotReady, the first of the three codes
    // expected below.
    sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "p");
    Run(0.1);
    Loaded(sdk, MediationAdFormat::Interstitial, kInter);
    sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "p");
    // The first of these two shows takes the screen and the second is refused with AlreadyShowing,
    // although the ad unit was loaded.
    sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "p");
    Run(0.1);
    EXPECT_TRUE(sdk.IsShowing()) << "the second show does not disturb the first";
    sdk.AdView()->FailDisplay();
    Run(0.1);
    EXPECT_FALSE(sdk.IsShowing());
    EXPECT_EQ(codes, (std::vector<MediationError::Code>{MediationError::Code::NotReady, MediationError::Code::AlreadyShowing,
                                                        MediationError::Code::DisplayFailed}));
    // With the default callback order a failed display is not followed by hidden, so a game
    // waiting for hidden alone would hang here. The next test covers the order that sends both.
    EXPECT_EQ(CountOf("hidden"), 0);
}

TEST_F(DesktopMediationSdkTest, ADisplayFailureIsFollowedByHiddenInThatOrder) {
    settings.order = MediationSettings::Order::DisplayFailedThenHidden;
    // A value of 1 makes the show fail although the ad is loaded, so displayed and revenue_paid
    // must not appear.
    settings.displayFail = 1;
    DesktopMediationSdk& sdk = Make();
    Loaded(sdk, MediationAdFormat::Interstitial, kInter);
    seen.clear();
    sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "p");
    Run(0.1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"show", "display_failed", "hidden"}));
    EXPECT_GT(Last("hidden")->t, Last("display_failed")->t) << "hidden comes a frame later";
    EXPECT_EQ(Last("display_failed")->params.GetString("code"), "DisplayFailed");
}

TEST_F(DesktopMediationSdkTest, TheBannerLoadsShowsAndRefreshesWhileOnScreen) {
    settings.bannerRefreshSeconds = 10;
    DesktopMediationSdk& sdk = Make();
    sdk.CreateBanner(kBanner, sdk::IMediationSdk::BannerPosition::BottomCenter);
    sdk.SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    sdk.SetBannerBackgroundColor(kBanner, {0, 0, 0, 0});
    // Showing before the first load is remembered: the banner appears by itself once the load that
    // CreateBanner started has finished.
    sdk.ShowBanner(kBanner);
    EXPECT_EQ(Last("banner_show")->params.GetBool("adaptive"), true);
    EXPECT_EQ(sdk.BannerView(), nullptr) << "nothing to show before the first load";
    Run(1.1);
    ASSERT_NE(sdk.BannerView(), nullptr);
    EXPECT_TRUE(sdk.BannerView()->IsShown());
    EXPECT_EQ(CountOf("revenue_paid"), 1);
    Run(11);  // the refresh starts 10 s after the load and takes its 1 s of latency
    EXPECT_EQ(CountOf("revenue_paid"), 2) << "a refresh is a new impression";
    sdk.HideBanner(kBanner);
    EXPECT_FALSE(sdk.BannerView()->IsShown());
    // Long enough for two refresh intervals of 10 s, so a timer still running while hidden would
    // be noticed.
    Run(25);
    EXPECT_EQ(CountOf("revenue_paid"), 2) << "no refresh while hidden";
    sdk.ShowBanner(kBanner);
    // Showing the banner again counts as an impression straight away; no frame is run between the
    // call and this check. The same holds for the click below.
    EXPECT_EQ(CountOf("revenue_paid"), 3);
    ButtonNamed("BannerClickThrough")->onClick.Invoke();
    EXPECT_EQ(Last("clicked")->params.GetString("format"), "banner");
}

TEST_F(DesktopMediationSdkTest, RecordsNeverHoldTheKeyOrAnAdUnitAndSayWhetherAdsArePersonalised) {
    settings.consent = MediationSettings::Consent::Applies;
    DesktopMediationSdk& sdk = Make();
    sdk.SetSdkKey(kKey);
    sdk.InitializeSdk();
    Run(1);
    Loaded(sdk, MediationAdFormat::Interstitial, kInter);
    // The three checks build on each other: consent applies and is not given, so false; consent
    // given, so true; do-not-sell set as well, so false again, because it outweighs the consent.
    EXPECT_EQ(Last("load")->params.GetBool("personalised"), false) << "consent applies and was not given";
    sdk.SetHasUserConsent(true);
    sdk.LoadAd(MediationAdFormat::Rewarded, kReward);
    EXPECT_EQ(Last("load")->params.GetBool("personalised"), true);
    sdk.SetDoNotSell(true);
    sdk.CreateBanner(kBanner, sdk::IMediationSdk::BannerPosition::BottomCenter);
    EXPECT_EQ(Last("load")->params.GetBool("personalised"), false);
    Run(2);
    sdk.ShowAd(MediationAdFormat::Interstitial, kInter, "p");
    Run(1);

    const std::string outbox = Outbox();
    for (const std::string& secret : {kKey, kInter, kReward, kBanner}) EXPECT_EQ(outbox.find(secret), std::string::npos) << secret;
    int lines = 0;
    // The increment steps past the newline just found, otherwise find would return the same place
    // forever. For "a\nb\n" it finds 1 and then 3, which gives 2 lines.
    for (std::size_t at = 0; (at = outbox.find('\n', at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, sdk.RecordCount());
    // Compared with the full list including is_ready, since those queries are written to the
    // outbox too.
    EXPECT_EQ(static_cast<std::size_t>(lines), seen.size());
    const auto first = engine::JsonRecord::Parse(outbox.substr(0, outbox.find('\n')));
    ASSERT_TRUE(first);
    // The first line is the start and not SetSdkKey, so handing over the key leaves no record of
    // its own.
    EXPECT_EQ((*first)["call"], "initialise");
    EXPECT_TRUE(first->contains("time"));
}

}  // namespace
