/*
 * Follows ad-targeting events from the static LOG_EVENT calls through the manager to the Facebook
 * SDK and Firebase, and checks what the two recorders received. Events raised early wait in the
 * manager until its InitService; after that they wait separately for each service, so one can
 * deliver while the other is still starting. Facebook becomes ready through SetInitialized,
 * Firebase through the dependency status given to FinishCheck. The tests run a few frames between
 * raising an event and checking it, since delivery need not happen within the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/FirebaseAnalyticsManager.h"
#include "engine/core/FrameLoop.h"
#include "engine/tasks/CancellationToken.h"
#include "game/analytics/PartnerFixture.h"
#include "sdk/firebase/FirebaseAnalyticsNames.h"
#include "services/FirebaseInitializer.h"

namespace {

using brenlow::analytics::adstargeting::AdsTargetingAnalyticsManager;
using brenlow::analytics::adstargeting::FirebaseAnalyticsManager;
using brenlow::services::FirebaseInitializer;
using Names = sdk::FirebaseAnalyticsNames;
using Strings = std::vector<std::string>;

class AdsTargetingTest : public quarrow::test::PartnerFixture {
protected:
    void SetUp() override {
        PartnerFixture::SetUp();
        // The objects are only created here. Each test calls InitService itself and so decides
        // what is raised before and after the start.
        initializer = Make<FirebaseInitializer>("FirebaseInitializer");
        manager = Make<AdsTargetingAnalyticsManager>("AdsTargetingAnalyticsManager");
    }
    /// Both SDKs ready (the social SDK initialised, the device usable), then the manager's turn.
    void StartReady() {
        // Both SDKs are ready before the manager starts, so events raised after this helper do not
        // have to wait for a service.
        facebook->SetInitialized(true);
        (void)initializer->InitService(engine::CancellationToken::None);
        firebase->FinishCheck(sdk::DependencyStatus::Available);
        (void)manager->InitService(engine::CancellationToken::None);
        engine::FrameLoop::RunFrames(2);
    }
    // Only the amount varies. The ad unit id is a fixed text, which the revenue test searches for
    // in everything that was sent.
    static void Revenue(double value) {
        AdsTargetingAnalyticsManager::LOG_EVENT_AD_REVENUE(value, "USD", "8955011ea2482809", "AppLovin", "DE");
    }
    // Null means the parameter is absent, which a test may want to prove. The result points into
    // the call, so the caller has to keep the list of events in a local while using it.
    static const sdk::FirebaseParameter* Param(const sdk::RecordingFirebase::Call& call, std::string_view name) {
        for (const auto& p : call.Parameters)
            if (p.Name == name) return &p;
        return nullptr;
    }

    FirebaseInitializer* initializer = nullptr;
    AdsTargetingAnalyticsManager* manager = nullptr;
};

TEST_F(AdsTargetingTest, TheFifthWatchedAdGivesTheViewThenTheMilestoneOnBothServices) {
    StartReady();
    ASSERT_EQ(manager->ProvidersCount(), 2u);
    // Two calls give exactly two events on each service, so a view with count 5 does not raise the
    // milestone by itself; the caller has to report both.
    AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(5);
    AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5();
    engine::FrameLoop::RunFrames(2);

    const auto fb = facebook->CallsOf("event");
    // Fatal, because fb[0] and fb[1] are read below.
    ASSERT_EQ(FacebookEvents(), (Strings{"custom_ad_view", "custom_ads_views_count_5"}));
    EXPECT_FALSE(fb[0].Value.has_value()) << "the per-view event sums nothing";
    const auto* count = fb[0].Parameters.Find("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(std::get<std::int64_t>(*count), 5);
    ASSERT_TRUE(fb[1].Value.has_value());
    EXPECT_EQ(*fb[1].Value, 1.0f);
    EXPECT_EQ(fb[1].Parameters.Size(), 0u);

    const auto fire = firebase->Events();
    ASSERT_EQ(FirebaseEvents(), (Strings{"custom_ad_view", "custom_ads_views_count_5"}));
    ASSERT_EQ(fire[0].Parameters.size(), 1u);
    EXPECT_EQ(fire[0].Parameters[0].Name, "count");
    EXPECT_EQ(std::get<std::int64_t>(fire[0].Parameters[0].Value), 5);
    EXPECT_TRUE(fire[1].Parameters.empty());
    // An event without a value is logged as valueToSum:0, although the recorded call holds no
    // Value at all.
    EXPECT_EQ(CountLog(engine::LogType::Info, "[facebookAnalytics::EventLogged] eventName: custom_ad_view; paramName: count; valueToSum:0"), 1);
    EXPECT_EQ(CountLog(engine::LogType::Info, "[FirebaseAnalyticsManager::EventLogged] eventName: custom_ad_view; paramName: count; paramValue:5"), 1);
    EXPECT_EQ(CountLog(engine::LogType::Info, "[FirebaseAnalyticsManager::EventLogged] eventName: custom_ads_views_count_5"), 1);
}

TEST_F(AdsTargetingTest, EventsFromBeforeTheProvidersAndBeforeEachSdkIsReadyGoOnceItIsInOrder) {
    // Raised while the manager waits for its turn in the ordered start.
    AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_5();
    Revenue(0.5);
    EXPECT_EQ(manager->EarlyEvents(), 2u);
    (void)initializer->InitService(engine::CancellationToken::None);
    (void)manager->InitService(engine::CancellationToken::None);
    // Empty means handed on, not delivered: the events now wait for each service, and the five
    // frames below send nothing.
    EXPECT_EQ(manager->EarlyEvents(), 0u);
    AdsTargetingAnalyticsManager::LOG_EVENT_TUTORIAL_END();
    engine::FrameLoop::RunFrames(5);
    EXPECT_TRUE(facebook->CallsOf("event").empty());
    EXPECT_TRUE(firebase->Events().empty());

    // The social SDK finishes its start after the provider's Init: its queue still goes.
    facebook->SetInitialized(true);
    engine::FrameLoop::RunFrames(2);
    // The revenue was raised between these two events but is missing from the list, because
    // Facebook takes it as a purchase call and not as an event.
    EXPECT_EQ(FacebookEvents(), (Strings{"custom_level_completed_5", "custom_tutorial_end"}));
    ASSERT_EQ(facebook->CallsOf("purchase").size(), 1u) << "a revenue earned before the SDK was up is not lost";
    EXPECT_EQ(*facebook->CallsOf("purchase")[0].Value, 0.5f);
    EXPECT_TRUE(firebase->Events().empty());

    firebase->FinishCheck(sdk::DependencyStatus::Available);
    engine::FrameLoop::RunFrames(2);
    // Firebase takes the revenue as an ordinary event, so the full order shows here: the two
    // events from before InitService, then the one raised after it.
    EXPECT_EQ(FirebaseEvents(), (Strings{"custom_level_completed_5", std::string(Names::EventPurchase), "custom_tutorial_end"}));
    EXPECT_EQ(firebase->Count("set_collection"), 1);
    EXPECT_EQ(FirebaseAnalyticsManager::QueuedEvents(), 0u);
}

TEST_F(AdsTargetingTest, RevenueReachesTheSocialSdkRaisedToItsMinimumAndRemoteAnalyticsAsEarnedWithoutTheAdUnit) {
    StartReady();
    struct Case {
        double earned;
        float social;
    };
    // An amount above zero but below 0.01 is raised to 0.01 for Facebook, so 0.004 and 0.0099 both
    // arrive as 0.01. Zero stays zero, and 0.02 and 1.25 pass unchanged. Firebase gets the earned
    // double in every case.
    const Case cases[] = {{0.004, 0.01f}, {0.0, 0.0f}, {0.02, 0.02f}, {0.0099, 0.01f}, {1.25, 1.25f}};
    for (const Case& c : cases) {
        // Both recorders are emptied for each case, so the sizes of 1 below count this case's
        // calls alone.
        facebook->Clear();
        firebase->Clear();
        Revenue(c.earned);
        engine::FrameLoop::RunFrames(2);
        const auto purchases = facebook->CallsOf("purchase");
        ASSERT_EQ(purchases.size(), 1u) << c.earned;
        // The exact comparison holds because the amount is a float on both sides: the double 0.02
        // narrows to the same value as 0.02f, and 1.25 is exact in either type.
        EXPECT_EQ(*purchases[0].Value, c.social) << c.earned;
        EXPECT_EQ(purchases[0].Currency, "USD");
        EXPECT_EQ(std::get<std::int64_t>(*purchases[0].Parameters.Find("fb_num_items")), 1);
        EXPECT_EQ(std::get<std::string>(*purchases[0].Parameters.Find("fb_content_type")), "ad_revenue");
        EXPECT_EQ(std::get<std::string>(*purchases[0].Parameters.Find("fb_content_id")), "AppLovin");

        const auto events = firebase->Events();
        ASSERT_EQ(events.size(), 1u) << c.earned;
        EXPECT_EQ(events[0].Name, Names::EventPurchase);
        ASSERT_NE(Param(events[0], Names::ParameterValue), nullptr);
        EXPECT_EQ(std::get<double>(Param(events[0], Names::ParameterValue)->Value), c.earned);
        EXPECT_EQ(std::get<std::string>(Param(events[0], Names::ParameterCurrency)->Value), "USD");
        EXPECT_EQ(std::get<std::string>(Param(events[0], Names::ParameterLocation)->Value), "DE");
        EXPECT_EQ(Param(events[0], Names::ParameterAdUnitName), nullptr) << "the ad unit id never leaves the game";
        // Goes through all the parameters, since the id could also slip out under another name.
        // For a number get_if gives null, and the check passes.
        for (const auto& p : events[0].Parameters) {
            const auto* text = std::get_if<std::string>(&p.Value);
            EXPECT_TRUE(!text || text->find("8955011ea2482809") == std::string::npos);
        }
        for (const auto& [key, value] : purchases[0].Parameters) {
            const auto* text = std::get_if<std::string>(&value);
            EXPECT_TRUE(!text || text->find("8955011ea2482809") == std::string::npos) << key;
        }
    }
}

TEST_F(AdsTargetingTest, ARevenueThatIsNegativeOrNotANumberIsDroppedWithOneLine) {
    StartReady();
    // A plain test for less than zero would catch only -0.01 and minus infinity: NaN compares
    // false with everything, and plus infinity is not negative. Each of the four values leaves its
    // own error line, hence the 4 below.
    const double bad[] = {-0.01, std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double value : bad) Revenue(value);
    engine::FrameLoop::RunFrames(2);
    EXPECT_TRUE(facebook->CallsOf("purchase").empty());
    EXPECT_TRUE(firebase->Events().empty());
    EXPECT_EQ(CountLog(engine::LogType::Error, "[AdsTargetingAnalyticsManager] ad revenue"), 4);
}

TEST_F(AdsTargetingTest, ASocialSdkNeverInitialisedKeepsItsEventsAndAnUnusableDeviceKeepsNone) {
    (void)initializer->InitService(engine::CancellationToken::None);
    (void)manager->InitService(engine::CancellationToken::None);
    // Raised before the Firebase check is answered, so it is queued there. The milestone and the
    // revenue that follow the refusal are not queued, which is why the warning speaks of 1 waiting
    // event and not of 3.
    AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10();
    firebase->FinishCheck(sdk::DependencyStatus::UnavailableMissing);
    AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20();
    Revenue(0.3);
    // Thirty frames leave time for a late delivery to show up before the recorders are checked.
    engine::FrameLoop::RunFrames(30);
    EXPECT_TRUE(facebook->CallsOf("event").empty());
    EXPECT_TRUE(facebook->CallsOf("purchase").empty());
    EXPECT_TRUE(firebase->Events().empty());
    EXPECT_EQ(firebase->Count("set_collection"), 0);
    EXPECT_EQ(FirebaseAnalyticsManager::QueuedEvents(), 0u) << "nothing is kept for a service that can never take it";
    EXPECT_EQ(CountLog(engine::LogType::Warning, "[FirebaseAnalyticsManager] Firebase cannot be used; 1 waiting events are dropped"), 1);
}

TEST_F(AdsTargetingTest, ASecondManagerRemovesItselfAndWithoutAManagerEventsGoNowhere) {
    // Keeps the id and not the pointer, because the object is gone after the next frame and
    // IsAlive can still be asked about an id.
    const engine::ObjectId second = Make<AdsTargetingAnalyticsManager>("AdsTargetingAnalyticsManager")->Id();
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(AdsTargetingAnalyticsManager::Instance(), manager);
    EXPECT_FALSE(engine::Object::IsAlive(second));
    // With both services ready, the empty recorders at the end can only come from the missing
    // manager, not from events still waiting for an SDK.
    StartReady();
    engine::Destroy(manager->GetGameObject());
    // Destroy takes effect with the frame, so Instance is checked only after it has run.
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(AdsTargetingAnalyticsManager::Instance(), nullptr);
    AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEW(1);
    Revenue(0.1);
    engine::FrameLoop::RunFrames(2);
    EXPECT_TRUE(facebook->CallsOf("event").empty());
    EXPECT_TRUE(facebook->CallsOf("purchase").empty());
    EXPECT_TRUE(firebase->Events().empty());
}

}  // namespace
