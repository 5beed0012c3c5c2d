/*
 * Plays scripted SDK events against the ad objects behind a started provider and checks what comes
 * back to the caller. A test marks an ad unit ready, calls ShowAd, fires events on the fake SDK
 * and lets frames run; the outcome arrives through the callback given to ShowAd. Play wraps that
 * sequence and returns all outcomes it received, so an ad answered twice shows up as a vector of
 * two. Provider and fake live for the whole test, so counts are compared as differences and
 * anything one show leaves behind can surface in the next.
 */
#include <optional>
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ads/ApplovinMaxAdRewarded.h"
#include "ads/ApplovinMaxFullscreenAd.h"
#include "engine/core/GameObject.h"

namespace {

using brenlow::ads::AdShowResTypes;
using brenlow::ads::AdTypes;
using brenlow::ads::ApplovinMaxAdsProvider;
using brenlow::ads::PlacementId;
using sdk::MediationAdFormat;
using sdk::MediationError;
using namespace mediation_test;

/// One step of what the SDK reports during a show, and when.
struct Step {
    // Every kind but Wait fires an SDK event at once, so steps without a Wait between them arrive
    // with no frame run in between.
    enum Kind { Displayed, Clicked, Reward, Hidden, DisplayFailed, Wait } kind;
    double seconds = 0;  // for Wait
};

class ApplovinMaxAdObjectsTest : public MediationFixture {
protected:
    // The ad objects exist only once the provider is inited; without that check every later ShowAd
    // would just answer NotReady and hide the real cause.
    void SetUp() override {
        MediationFixture::SetUp();
        provider = StartProvider();
        ASSERT_TRUE(provider->Inited());
    }
    // Shows an ad of `type` (loaded, or not), plays `steps` and runs 2 s more; the outcomes reported.
    std::vector<AdShowResTypes> Play(AdTypes type, const std::vector<Step>& steps, bool ready = true) {
        // Any type other than Rewarded is played as an interstitial, so a banner cannot be tested
        // through Play.
        const bool rewarded = type == AdTypes::Rewarded;
        const std::string unit = rewarded ? kReward : kInter;
        const MediationAdFormat format = rewarded ? MediationAdFormat::Rewarded : MediationAdFormat::Interstitial;
        const sdk::MediationAdInfo info = Ad(unit, format);
        fake->SetReady(unit, ready);
        // The callback holds a reference to this local vector, so a show has to be answered before
        // Play returns.
        std::vector<AdShowResTypes> results;
        provider->ShowAd(rewarded ? PlacementId::Hint : PlacementId::game_next_level, type,
                         [&results](AdShowResTypes r) { results.push_back(r); });
        for (const Step& s : steps) {
            switch (s.kind) {
                case Step::Displayed: fake->FireDisplayed(format, info); break;
                case Step::Clicked: fake->FireClicked(format, info); break;
                case Step::Reward: fake->FireReward(info); break;
                case Step::Hidden: fake->FireHidden(format, info); break;
                case Step::DisplayFailed: fake->FireDisplayFailed(format, {MediationError::Code::DisplayFailed, "broken"}, info); break;
                case Step::Wait: Run(s.seconds); break;
            }
        }
        // Two seconds outlast the wait for a late reward, so a rewarded ad closed without one has
        // its Canceled outcome by now.
        Run(2);
        fake->SetReady(unit, false);
        return results;
    }
    // Load calls of a format so far.
    int Loads(MediationAdFormat format) const { return fake->Count("load", format, false); }

    ApplovinMaxAdsProvider* provider = nullptr;
};

using R = AdShowResTypes;
using S = Step;

// A row checks three things: one outcome, one SDK show if an ad was ready, and how many new loads
// followed. A failed display followed by hidden must count once, with a single NotReady and a
// single reload, whether both events come together or a frame apart.
TEST_F(ApplovinMaxAdObjectsTest, AnInterstitialShowEndsInOneOutcome) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool ready;
        R outcome;
        int reloads;
    };
    const std::vector<Case> cases = {
        {"closed", {{S::Displayed}, {S::Hidden}}, true, R::Watched, 1},
        {"clicked and closed", {{S::Displayed}, {S::Clicked}, {S::Hidden}}, true, R::ClickAndWatch, 1},
        {"display failed", {{S::DisplayFailed}}, true, R::NotReady, 1},
        {"display failed then hidden", {{S::DisplayFailed}, {S::Hidden}}, true, R::NotReady, 1},
        {"display failed a frame before hidden", {{S::DisplayFailed}, {S::Wait, 1.0 / 60}, {S::Hidden}}, true, R::NotReady, 1},
        {"hidden then a late click", {{S::Displayed}, {S::Hidden}, {S::Clicked}}, true, R::Watched, 1},
        {"nothing loaded", {}, false, R::NotReady, 0},
    };
    for (const Case& c : cases) {
        // The fake keeps its calls across rows, and starting the provider has already made a load,
        // so both counts are taken before the show and subtracted afterwards.
        const int shows = fake->Count("show"), loads = Loads(MediationAdFormat::Interstitial);
        EXPECT_EQ(Play(AdTypes::Interstitial, c.steps, c.ready), std::vector<R>{c.outcome}) << c.name;
        EXPECT_EQ(fake->Count("show") - shows, c.ready ? 1 : 0) << c.name;
        EXPECT_EQ(Loads(MediationAdFormat::Interstitial) - loads, c.reloads) << c.name;
    }
    // The last row has nothing loaded: the ad object asks the SDK whether it is ready and stops
    // there, with no show and no new load.
    EXPECT_EQ(fake->Calls().back().name, "is_ready");
    for (const auto& call : fake->Calls()) {
        if (call.name == "show") {
            // The placement's name is handed on to the SDK with the show call.
            EXPECT_EQ(call.text, "game_next_level");
        }
    }
}

TEST_F(ApplovinMaxAdObjectsTest, ALateClickOfOneInterstitialNeverTurnsTheNextPlainCloseIntoAClick) {
    // The click comes 0.5 s after hidden, when the outcome is settled. If it were remembered, the
    // plain close played next would report ClickAndWatch instead of Watched.
    EXPECT_EQ(Play(AdTypes::Interstitial, {{S::Displayed}, {S::Hidden}, {S::Wait, 0.5}, {S::Clicked}}), std::vector<R>{R::Watched});
    EXPECT_EQ(Play(AdTypes::Interstitial, {{S::Displayed}, {S::Hidden}}), std::vector<R>{R::Watched});
    // Outside any show a stray click changes nothing either.
    fake->FireClicked(MediationAdFormat::Interstitial, Ad(kInter, MediationAdFormat::Interstitial));
    EXPECT_EQ(Play(AdTypes::Interstitial, {{S::Displayed}, {S::Hidden}}), std::vector<R>{R::Watched});
    // A stray hidden ends no show that has not begun: the next one waits for its own.
    fake->FireHidden(MediationAdFormat::Interstitial, Ad(kInter, MediationAdFormat::Interstitial));
    // Had the stray hidden been kept, this show would have ended before its click and reported
    // Watched.
    EXPECT_EQ(Play(AdTypes::Interstitial, {{S::Displayed}, {S::Clicked}, {S::Hidden}}), std::vector<R>{R::ClickAndWatch});
}

TEST_F(ApplovinMaxAdObjectsTest, ARewardedShowEndsInOneOutcomeAndTakesARewardJustAfterHidden) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool ready;
        R outcome;
    };
    // Reward and click decide the outcome together: both give ClickAndWatch, reward alone Watched,
    // click alone Clicked, neither Canceled. An interstitial closed without a click is Watched,
    // but here a plain close is Canceled. The rows at 0.9 s and 1.5 s lie on either side of the
    // time a late reward is accepted.
    const std::vector<Case> cases = {
        {"rewarded, closed", {{S::Displayed}, {S::Reward}, {S::Hidden}}, true, R::Watched},
        {"clicked, rewarded, closed", {{S::Displayed}, {S::Clicked}, {S::Reward}, {S::Hidden}}, true, R::ClickAndWatch},
        {"clicked, closed", {{S::Displayed}, {S::Clicked}, {S::Hidden}}, true, R::Clicked},
        {"closed early", {{S::Displayed}, {S::Hidden}}, true, R::Canceled},
        {"reward 0.5 s after hidden", {{S::Displayed}, {S::Hidden}, {S::Wait, 0.5}, {S::Reward}}, true, R::Watched},
        {"reward 0.9 s after hidden", {{S::Displayed}, {S::Hidden}, {S::Wait, 0.9}, {S::Reward}}, true, R::Watched},
        {"reward 1.5 s after hidden", {{S::Displayed}, {S::Hidden}, {S::Wait, 1.5}, {S::Reward}}, true, R::Canceled},
        {"display failed", {{S::DisplayFailed}}, true, R::NotReady},
        {"nothing loaded", {}, false, R::NotReady},
    };
    for (const Case& c : cases) EXPECT_EQ(Play(AdTypes::Rewarded, c.steps, c.ready), std::vector<R>{c.outcome}) << c.name;
    // A reward outside a show is nobody's.
    fake->FireReward(Ad(kReward, MediationAdFormat::Rewarded));
    // A kept reward would turn this early close into Watched.
    EXPECT_EQ(Play(AdTypes::Rewarded, {{S::Displayed}, {S::Hidden}}), std::vector<R>{R::Canceled});
}

TEST_F(ApplovinMaxAdObjectsTest, TheOutcomeOfAClosedRewardedAdWaitsAtMostTheGraceAfterHidden) {
    fake->SetReady(kReward, true);
    std::optional<R> result;
    provider->ShowAd(PlacementId::Hint, AdTypes::Rewarded, [&](R r) { result = r; });
    fake->FireHidden(MediationAdFormat::Rewarded, Ad(kReward, MediationAdFormat::Rewarded));
    // Checks 0.1 s before the grace ends and, after the next run, 0.1 s past it. No reward comes,
    // so the outcome must still be open at the first check and Canceled at the second.
    Run(brenlow::ads::ApplovinMaxAdRewarded::RewardGraceSeconds - 0.1);
    EXPECT_FALSE(result);
    Run(0.2);
    EXPECT_EQ(result, R::Canceled);
}

TEST_F(ApplovinMaxAdObjectsTest, CallbacksOfAnotherAdUnitAreNotThisObjectsBusiness) {
    fake->SetReady(kInter, true);
    std::optional<R> result;
    provider->ShowAd(PlacementId::game_next_level, AdTypes::Interstitial, [&](R r) { result = r; });
    // The format matches but the unit does not, so the ad object has to compare the unit id before
    // it ends its show.
    fake->FireHidden(MediationAdFormat::Interstitial, Ad("aaaaaaaaaaaaaaaa", MediationAdFormat::Interstitial));
    Run(0.5);
    EXPECT_FALSE(result);
    fake->FireHidden(MediationAdFormat::Interstitial, Ad(kInter, MediationAdFormat::Interstitial));
    Run(0.1);
    EXPECT_EQ(result, R::Watched);
}

TEST_F(ApplovinMaxAdObjectsTest, FailedLoadsRetryAfterTwoFourEightSecondsAndASuccessStartsOver) {
    // The delay doubles with each failure in a row and stays at 64 s from the sixth on: the third
    // gives 8, the sixth, seventh and eighth all give 64.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(brenlow::ads::ApplovinMaxFullscreenAd::RetryDelay(n), std::vector<double>({2, 4, 8, 16, 32, 64, 64, 64})[n - 1]);
    const MediationAdFormat f = MediationAdFormat::Interstitial;
    const MediationError noFill{MediationError::Code::NoFill, "No fill"};
    // Fires one failure and expects the next load within 0.1 s of `seconds`. Each call adds to the
    // run of failures, so the order of the calls below sets the delays they must expect.
    auto failAndExpectRetryAfter = [&](double seconds) {
        const int before = Loads(f);
        fake->FireLoadFailed(f, kInter, noFill);
        Run(seconds - 0.1);
        EXPECT_EQ(Loads(f), before) << "not before " << seconds << " s";
        Run(0.2);
        EXPECT_EQ(Loads(f), before + 1) << "after " << seconds << " s";
    };
    ASSERT_EQ(Loads(f), 1);
    failAndExpectRetryAfter(2);
    failAndExpectRetryAfter(4);
    failAndExpectRetryAfter(8);
    // After three failures the next delay would be 16 s; the success clears the count, so it is 2
    // s again.
    fake->FireLoaded(f, Ad(kInter, f));
    failAndExpectRetryAfter(2);
    EXPECT_EQ(CountLines("[ApplovinMaxAdInterstitial] Interstitial failed to load with error code: NoFill; msg:No fill"), 4);
    // The rewarded object keeps its own count.
    const int rewardedLoads = Loads(MediationAdFormat::Rewarded);
    // With a shared count this would be the second failure since the success and wait 4 s, longer
    // than the 2.1 s run here.
    fake->FireLoadFailed(MediationAdFormat::Rewarded, kReward, noFill);
    Run(2.1);
    EXPECT_EQ(Loads(MediationAdFormat::Rewarded), rewardedLoads + 1);
}

TEST_F(ApplovinMaxAdObjectsTest, TheBannerIsCreatedAtTheBottomCentreAndShownOnce) {
    std::vector<std::string> banner;
    // Joins name and text of each banner call, so both the order and the arguments are compared in
    // one list.
    for (const auto& call : fake->Calls())
        if (call.format == MediationAdFormat::Banner) banner.push_back(call.name + (call.text.empty() ? "" : " " + call.text));
    EXPECT_EQ(banner, (std::vector<std::string>{"banner_create bottom_center", "banner_set_extra_parameter adaptive_banner=true",
                                                "banner_set_background_color"}));
    // Zero alpha makes the banner's background fully transparent.
    EXPECT_EQ(fake->BannerBackground().a, 0.0f);
    provider->ShowBanner();
    provider->ShowBanner();
    EXPECT_EQ(fake->Count("banner_show"), 1);
    provider->HideBanner();
    provider->HideBanner();
    EXPECT_EQ(fake->Count("banner_hide"), 1);
    // Once the banner is deactivated, a show request no longer reaches the SDK and the count stays
    // at 1.
    provider->ActivateBanner(false);
    provider->ShowBanner();
    EXPECT_EQ(fake->Count("banner_show"), 1);
}

TEST_F(ApplovinMaxAdObjectsTest, EveryPaidImpressionGoesToTheAdTargetingRevenueWithoutLoggingAnAdUnit) {
    engine::GameObject* go = engine::GameObject::Create("AdsTargetingAnalyticsManager");
    auto* manager = go->AddComponent<brenlow::analytics::adstargeting::AdsTargetingAnalyticsManager>();
    RevenueRecorder recorder;
    manager->AddProvider(&recorder);
    // The country in this report is the one the revenue events below must carry.
    fake->FireInitialized({sdk::MediationConfiguration::ConsentDialogState::DoesNotApply, "DE"});
    for (const auto& [unit, format] : std::vector<std::pair<std::string, MediationAdFormat>>{
             {kInter, MediationAdFormat::Interstitial}, {kReward, MediationAdFormat::Rewarded}, {kBanner, MediationAdFormat::Banner}}) {
        sdk::MediationAdInfo info = Ad(unit, format, "Lumen");
        info.placement = "game_next_level";
        fake->FireRevenuePaid(format, info);
    }
    // A paid impression of a foreign unit is dropped, so three records remain from four events.
    fake->FireRevenuePaid(MediationAdFormat::Banner, Ad("ffffffffffffffff", MediationAdFormat::Banner));
    ASSERT_EQ(recorder.revenues.size(), 3u);
    const std::string units[] = {kInter, kReward, kBanner};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(recorder.revenues[i].revenue, 0.02);
        EXPECT_EQ(recorder.revenues[i].currency, "USD");
        EXPECT_EQ(recorder.revenues[i].adUnit, units[i]);
        EXPECT_EQ(recorder.revenues[i].network, "Lumen");
        EXPECT_EQ(recorder.revenues[i].country, "DE");
    }
    EXPECT_EQ(CountLines("[ApplovinMaxAdBanner] OnAdRevenuePaidEvent. Revenue: 0.02; CountryCode:DE; NetworkName:Lumen;"), 1);
    EXPECT_EQ(CountLines("[ApplovinMaxAdInterstitial] OnAdRevenuePaidEvent."), 1);
    EXPECT_EQ(CountLines("[ApplovinMaxAdRewarded] OnAdRevenuePaidEvent."), 1);
    // The unit ids do reach the recorder, as checked above, but must not appear in any log line.
    for (const std::string& unit : units) EXPECT_EQ(CountLines(unit), 0) << "an ad unit id was logged";
    EXPECT_EQ(CountLines(kKey), 0) << "the SDK key was logged";
}

}  // namespace
