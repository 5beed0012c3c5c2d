#include "ads/AdsManager.h"

#include <filesystem>
#include <limits>

#include "analytics/gameevents/EventData.h"
#include "engine/net/WebRequestManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "services/InternetChecker.h"
#include "ui/NoConnectionPanel.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "game/ads/AdsTestSupport.h"
#include "game/state/GlobalGameData.h"

namespace ads_test {
namespace {

using brenlow::ads::AdsManager;
using brenlow::ads::AdsProviderTypes;
using brenlow::game::GlobalGameData;
using Late = brenlow::analytics::gameevents::EventData;
using brenlow::analytics::gameevents::GameEventsNames;

class AdsManagerTest : public AdsFixture {
protected:
    /// Shows an ad at `placement` that the provider answers at once with `result`.
    AdShowResTypes ShowAnswered(PlacementId placement, AdShowResTypes result) {
        provider->answerAtOnce = result;
        std::optional<AdShowResTypes> got;
        AdsManager::ShowAd(placement, [&got](AdShowResTypes r) { got = r; });
        Frames(1);
        provider->answerAtOnce.reset();
        EXPECT_TRUE(got.has_value());
        return got.value_or(AdShowResTypes::NotReady);
    }
    std::optional<std::string> LastAvailableResult() const {
        auto events = Events("video_ads_available");
        if (events.empty()) return std::nullopt;
        return events.back().parameters.GetString("result");
    }
};

// Which interstitial the admission lets through, by level and by the time since the last interstitial
// and the last rewarded ad (60 s and 90 s intervals; a time equal to the interval is refused).
TEST_F(AdsManagerTest, AdmissionByLevelAndIntervalsReportsItsReason) {
    struct Case {
        const char* what;
        PlacementId placement;
        int level;
        double interstitialAgo;  // < 0: none this run
        double rewardedAgo;      // < 0: none this run
        const char* result;      // the video_ads_available result
    };
    const Case cases[] = {
        {"fresh start at the threshold", PlacementId::game_next_level, 4, -1, -1, "success"},
        {"below the threshold", PlacementId::game_next_level, 3, -1, -1, "game_design"},
        {"interstitial exactly 60 s ago", PlacementId::game_next_level, 4, 60, -1, "min_interval_interstitital"},
        {"interstitial 61 s ago", PlacementId::game_next_level, 4, 61, -1, "success"},
        {"rewarded exactly 90 s ago", PlacementId::game_next_level, 4, -1, 90, "min_interval_rewarded"},
        {"rewarded 91 s ago", PlacementId::game_next_level, 4, -1, 91, "success"},
        {"both not over", PlacementId::game_next_level, 4, 30, 30, "min_interval_rewarded"},
        {"only the interstitial not over", PlacementId::game_next_level, 4, 30, 100, "min_interval_interstitital"},
        {"only the rewarded not over", PlacementId::game_next_level, 4, 100, 30, "min_interval_rewarded"},
        {"before-next-level shares the next-level threshold", PlacementId::game_next_level_before, 3, -1, -1, "game_design"},
        {"restart from level 3", PlacementId::game_restart, 3, -1, -1, "success"},
        {"pause below 5", PlacementId::pause_resume, 4, -1, -1, "game_design"},
        {"pause restart at 5", PlacementId::pause_restart, 5, -1, -1, "success"},
        {"level start below 6", PlacementId::start_level_start, 5, -1, -1, "game_design"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (AdsManager* old = AdsManager::Instance()) engine::DestroyImmediate(old->GetGameObject());
        MakeManager();
        GlobalGameData::SetLevel(10);
        // The earlier show first, so each one's age comes out as asked.
        struct Past {
            PlacementId placement;
            double ago;
        };
        std::vector<Past> past;
        if (c.interstitialAgo >= 0) past.push_back({PlacementId::game_next_level, c.interstitialAgo});
        if (c.rewardedAgo >= 0) past.push_back({PlacementId::Hint, c.rewardedAgo});
        std::sort(past.begin(), past.end(), [](const Past& a, const Past& b) { return a.ago > b.ago; });
        for (std::size_t i = 0; i < past.size(); ++i) {
            ShowAnswered(past[i].placement, AdShowResTypes::Watched);
            Advance(past[i].ago - (i + 1 < past.size() ? past[i + 1].ago : 0));
        }
        GlobalGameData::SetLevel(c.level);
        brenlow::analytics::gameevents::GameEventsAnalyticsManager::ResetAvailabilityThrottle();
        provider->readyAsks.clear();
        const std::size_t before = Events("video_ads_available").size();

        const bool admitted = AdsManager::AdIsReady(c.placement, false);
        EXPECT_EQ(admitted, std::string(c.result) == "success");
        ASSERT_EQ(Events("video_ads_available").size(), before + 1);
        const auto report = Events("video_ads_available").back();
        EXPECT_EQ(report.parameters.GetString("result"), c.result);
        EXPECT_EQ(report.parameters.GetString("ad_type"), "interstitial");
        EXPECT_EQ(report.parameters.GetString("placement"), brenlow::ads::PlacementIdName(c.placement));
        EXPECT_EQ(report.parameters.GetString("networkname"), "test_network");
        // A refused placement never reaches the provider.
        EXPECT_EQ(provider->readyAsks.size(), admitted ? 1u : 0u);
    }
}

// Refusals by level or interval are reported even when warnings are off; a rewarded placement is never
// held back by level or interval.
TEST_F(AdsManagerTest, RefusalsReportWhateverTheWarningSwitchAndRewardedIsNeverHeldBack) {
    MakeManager();
    GlobalGameData::SetLevel(2);
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_next_level, true));
    EXPECT_EQ(LastAvailableResult(), "game_design");

    GlobalGameData::SetLevel(1);
    ShowAnswered(PlacementId::Hint, AdShowResTypes::Watched);
    const std::size_t before = Events("video_ads_available").size();
    EXPECT_TRUE(AdsManager::AdIsReady(PlacementId::Hint, true));  // just after a rewarded ad, at level 1
    EXPECT_EQ(Events("video_ads_available").size(), before);      // no report without warnings
    EXPECT_TRUE(AdsManager::AdIsReady(PlacementId::Add_Time, false));
    EXPECT_EQ(LastAvailableResult(), "success");
    EXPECT_EQ(Events("video_ads_available").back().parameters.GetString("ad_type"), "rewarded");
    ASSERT_FALSE(provider->readyAsks.empty());
    EXPECT_EQ(provider->readyAsks.back().second, AdTypes::Rewarded);
}

// A rewarded ad that is not loaded while online shows the connectivity panel with the no-ads text
// (unless warnings are off); offline, or for an interstitial, no panel. The report carries the connection.
TEST_F(AdsManagerTest, AMissingRewardedAdShowsThePanelOnlyWhileOnline) {
    std::filesystem::copy(std::filesystem::path(QUARROW_SOURCE_DIR) / "assets/loca", mRoot / "assets/loca",
                          std::filesystem::copy_options::recursive);
    brenlow::localization::LocalizationManager::Reset();
    using brenlow::services::InternetChecker;
    engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    static_cast<engine::RectTransform*>(canvas->GetTransform())->SetSizeDelta({1080, 1920});
    engine::GameObject* go = engine::GameObject::Create("InternetChecker");
    go->SetActive(false);
    auto* checker = go->AddComponent<InternetChecker>();
    checker->echoServer = "http://127.0.0.1:9/";  // nothing listens: the first probe finds the device offline
    brenlow::ui::NoConnectionPanel::Build(canvas->GetTransform(), "NoConnectionPanel")->AttachTo(*checker);
    go->SetActive(true);
    auto panelShown = [checker] { return checker->checkConnectionPanel.Get()->GetGameObject()->ActiveSelf(); };

    MakeManager([](TestAdsProvider& p) { p.ready = false; });
    ASSERT_TRUE(InternetChecker::InternetAvailable());  // before the first probe
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::Hint, true));
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(Events("video_ads_available").empty());
    GlobalGameData::SetLevel(5);
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_next_level, false));
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::Hint, false));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(checker->checkConnectionPanelText.Get()->text,
              brenlow::localization::LocalizationManager::GetLoca("key_no_internet_panel_no_ads"));
    EXPECT_EQ(LastAvailableResult(), "not_available");
    EXPECT_EQ(Events("video_ads_available").back().parameters.GetBool("connection"), true);

    for (int i = 0; i < 600 && (InternetChecker::InternetAvailable() || panelShown()); ++i) Frames(1);
    ASSERT_FALSE(InternetChecker::InternetAvailable());
    ASSERT_FALSE(panelShown());
    brenlow::analytics::gameevents::GameEventsAnalyticsManager::ResetAvailabilityThrottle();
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::Hint, false));
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(LastAvailableResult(), "not_available");
    EXPECT_EQ(Events("video_ads_available").back().parameters.GetBool("connection"), false);
    brenlow::localization::LocalizationManager::Reset();
}

// One show in the order the game relies on: started, video_ads_started, the provider's show, the
// outcome, the counter and its events, video_ads_watch, the callback, then finished.
TEST_F(AdsManagerTest, OneShowRunsInOrderAndHoldsOffOtherShows) {
    MakeManager();
    GlobalGameData::SetLevel(4);
    std::vector<std::string> order;
    auto started = AdsManager::OnAdStartedEvent.Connect(this, [&] {
        order.push_back("started");
        EXPECT_TRUE(AdsManager::NowShow());
        EXPECT_TRUE(Events("video_ads_started").empty());
        EXPECT_EQ(provider->shows, 0);
    });
    auto finished = AdsManager::OnAdFinishedEvent.Connect(this, [&] { order.push_back("finished"); });
    auto watched = AdsManager::Instance()->OnAdWatchEvent().Connect(this, [&] {
        order.push_back("watch " + std::to_string(AdsManager::AdsViewsCount()));
        EXPECT_TRUE(Events("video_ads_watch").empty());
    });

    ASSERT_TRUE(AdsManager::AdIsReady(PlacementId::game_next_level, false));
    std::vector<AdShowResTypes> answers;
    AdsManager::ShowAd(PlacementId::game_next_level, [&](AdShowResTypes r) {
        order.push_back("callback");
        answers.push_back(r);
        EXPECT_FALSE(AdsManager::NowShow());
        EXPECT_EQ(Events("video_ads_watch").size(), 1u);
    });
    ASSERT_EQ(provider->shows, 1);
    EXPECT_EQ(provider->showAsks[0], std::make_pair(PlacementId::game_next_level, AdTypes::Interstitial));
    ASSERT_EQ(Events("video_ads_started").size(), 1u);
    EXPECT_EQ(Events("video_ads_started")[0].parameters.GetString("result"), "start");
    EXPECT_EQ(Events("video_ads_started")[0].parameters.GetString("creative_id"), "creative_7");

    // While it runs: not ready, and a second show is answered Canceled at once without disturbing it.
    Frames(3);
    EXPECT_TRUE(AdsManager::NowShow());
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::Hint, false));
    std::optional<AdShowResTypes> second;
    AdsManager::ShowAd(PlacementId::Hint, [&second](AdShowResTypes r) { second = r; });
    EXPECT_EQ(second, AdShowResTypes::Canceled);
    EXPECT_EQ(provider->shows, 1);
    EXPECT_EQ(order, std::vector<std::string>{"started"});

    provider->Answer(AdShowResTypes::Watched);
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"started", "watch 1", "callback", "finished"}));
    EXPECT_EQ(answers, std::vector<AdShowResTypes>{AdShowResTypes::Watched});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("quarrow_ads_views_count", 0), 1);
    EXPECT_EQ(targetingEvents.events, std::vector<std::string>{"custom_ad_view:1"});
    ASSERT_EQ(Events("video_ads_watch").size(), 1u);
    const engine::ParamMap watch = Events("video_ads_watch")[0].parameters;
    EXPECT_EQ(watch.GetString("result"), "watched");
    EXPECT_EQ(watch.GetString("placement"), "game_next_level");
    EXPECT_EQ(watch.GetInt("level_number"), 4);
    EXPECT_EQ(watch.GetString("level_name"), "s4");
    EXPECT_EQ(watch.GetString("networkname"), "test_network");

    // A provider that answers again changes nothing.
    provider->Answer(AdShowResTypes::Clicked);
    Frames(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(AdsManager::AdsViewsCount(), 1);
    EXPECT_EQ(Events("video_ads_watch").size(), 1u);
}

// Every outcome resets its type's interval; only watched outcomes count and raise the watch event,
// and NotReady sends no video_ads_watch.
TEST_F(AdsManagerTest, OutcomesCountReportAndResetTheInterval) {
    struct Case {
        AdShowResTypes result;
        PlacementId placement;
        int counted;
        const char* reported;  // "" for none
        const char* nextInterstitial;
    };
    const Case cases[] = {
        {AdShowResTypes::ClickAndWatch, PlacementId::game_next_level, 1, "clicked", "min_interval_interstitital"},
        {AdShowResTypes::Watched, PlacementId::game_next_level, 1, "watched", "min_interval_interstitital"},
        {AdShowResTypes::Clicked, PlacementId::game_next_level, 0, "clicked", "min_interval_interstitital"},
        {AdShowResTypes::Canceled, PlacementId::game_next_level, 0, "canceled", "min_interval_interstitital"},
        {AdShowResTypes::NotReady, PlacementId::game_next_level, 0, "", "min_interval_interstitital"},
        {AdShowResTypes::Canceled, PlacementId::Hint, 0, "canceled", "min_interval_rewarded"},
        {AdShowResTypes::NotReady, PlacementId::Hint, 0, "", "min_interval_rewarded"},
        {AdShowResTypes::Watched, PlacementId::Hint, 1, "watched", "min_interval_rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(brenlow::ads::AdShowResTypesName(c.result)) + " at " +
                     std::string(brenlow::ads::PlacementIdName(c.placement)));
        if (AdsManager* old = AdsManager::Instance()) engine::DestroyImmediate(old->GetGameObject());
        MakeManager();
        GlobalGameData::SetLevel(4);
        int watchEvents = 0;
        auto watched = AdsManager::Instance()->OnAdWatchEvent().Connect(this, [&watchEvents] { ++watchEvents; });
        const int countBefore = AdsManager::AdsViewsCount();
        const std::size_t reportsBefore = Events("video_ads_watch").size();

        EXPECT_EQ(ShowAnswered(c.placement, c.result), c.result);
        EXPECT_EQ(AdsManager::AdsViewsCount(), countBefore + c.counted);
        EXPECT_EQ(watchEvents, c.counted);
        const auto reports = Events("video_ads_watch");
        if (*c.reported) {
            ASSERT_EQ(reports.size(), reportsBefore + 1);
            EXPECT_EQ(reports.back().parameters.GetString("result"), c.reported);
        } else {
            EXPECT_EQ(reports.size(), reportsBefore);
        }
        brenlow::analytics::gameevents::GameEventsAnalyticsManager::ResetAvailabilityThrottle();
        EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_next_level, false));
        EXPECT_EQ(LastAvailableResult(), c.nextInterstitial);
    }
}

// The per-view event after every watched ad, the milestones at exactly 5, 10, 20 and 40; the counter
// is stored at once and survives a restart.
TEST_F(AdsManagerTest, MilestonesFollowTheStoredCounterAcrossRestarts) {
    MakeManager();
    for (int i = 0; i < 5; ++i) ShowAnswered(PlacementId::Hint, AdShowResTypes::Watched);
    EXPECT_EQ(targetingEvents.events, (std::vector<std::string>{"custom_ad_view:1", "custom_ad_view:2", "custom_ad_view:3",
                                                                "custom_ad_view:4", "custom_ad_view:5",
                                                                "custom_ads_views_count_5"}));
    for (int i = 0; i < 4; ++i) ShowAnswered(PlacementId::Hint, AdShowResTypes::ClickAndWatch);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("quarrow_ads_views_count", 0), 9);

    // A restart: a new process reads the stored count.
    engine::DestroyImmediate(AdsManager::Instance()->GetGameObject());
    AdsManager::ResetCachedCount();
    MakeManager();
    EXPECT_EQ(AdsManager::AdsViewsCount(), 9);
    targetingEvents.events.clear();
    ShowAnswered(PlacementId::Hint, AdShowResTypes::Watched);
    EXPECT_EQ(targetingEvents.events, (std::vector<std::string>{"custom_ad_view:10", "custom_ads_views_count_10"}));

    // A damaged negative count starts again from none; the largest count stays where it is.
    engine::PlayerPrefs::SetInt("quarrow_ads_views_count", -3);
    AdsManager::ResetCachedCount();
    EXPECT_EQ(AdsManager::AdsViewsCount(), 0);
    EXPECT_EQ(CountLines("[AdsManager] the stored ads-watched count is negative"), 1);
    engine::PlayerPrefs::SetInt("quarrow_ads_views_count", std::numeric_limits<int>::max());
    AdsManager::ResetCachedCount();
    ShowAnswered(PlacementId::Hint, AdShowResTypes::Watched);
    EXPECT_EQ(AdsManager::AdsViewsCount(), std::numeric_limits<int>::max());

    for (const int stored : {19, 39, 40}) {
        engine::PlayerPrefs::SetInt("quarrow_ads_views_count", stored);
        AdsManager::ResetCachedCount();
        targetingEvents.events.clear();
        ShowAnswered(PlacementId::Hint, AdShowResTypes::Watched);
        std::vector<std::string> expected{"custom_ad_view:" + std::to_string(stored + 1)};
        if (stored + 1 == 20 || stored + 1 == 40) expected.push_back("custom_ads_views_count_" + std::to_string(stored + 1));
        EXPECT_EQ(targetingEvents.events, expected);
    }
}

// Without a manager nothing can be shown: the caller hears NotReady at once instead of waiting for
// ever. Without a provider (a type this build does not have) a show is Canceled at once.
TEST_F(AdsManagerTest, NoManagerAnswersNotReadyAndNoProviderAnswersCanceled) {
    std::optional<AdShowResTypes> got;
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::Hint, false));
    AdsManager::ShowAd(PlacementId::Hint, [&got](AdShowResTypes r) { got = r; });
    EXPECT_EQ(got, AdShowResTypes::NotReady);
    AdsManager::ShowBannerAd();
    AdsManager::HideBannerAd();
    AdsManager::ShowDebug();
    EXPECT_FALSE(AdsManager::NowShow());

    auto* manager = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    manager->SetupDI(AdsProviderTypes::Huawei, std::make_unique<TestProviderFactory>(nullptr));
    auto task = manager->InitService(engine::CancellationToken::None);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(CountLines("[AdsManager::InitService] no ad provider of type Huawei; ads are unavailable"), 1);
    EXPECT_EQ(manager->CurrentProvider(), nullptr);
    GlobalGameData::SetLevel(10);
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::game_next_level, false));
    got.reset();
    AdsManager::ShowAd(PlacementId::game_next_level, [&got](AdShowResTypes r) { got = r; });
    EXPECT_EQ(got, AdShowResTypes::Canceled);
    EXPECT_TRUE(Events("video_ads_started").empty());
}

// The show routine stops with its host (destroyed or deactivated): the caller still hears once, as
// Canceled, the end of the show is raised and the manager takes the next show.
TEST_F(AdsManagerTest, AShowWhoseRoutineDiesAnswersCanceledOnce) {
    MakeManager();
    int finished = 0;
    auto finishedConnection = AdsManager::OnAdFinishedEvent.Connect(this, [&finished] { ++finished; });
    std::vector<AdShowResTypes> answers;
    auto record = [&answers](AdShowResTypes r) { answers.push_back(r); };

    AdsManager::ShowAd(PlacementId::Hint, record);
    Frames(2);
    AdsManager::Instance()->GetGameObject()->SetActive(false);
    EXPECT_EQ(answers, std::vector<AdShowResTypes>{AdShowResTypes::Canceled});
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(AdsManager::NowShow());
    AdsManager::Instance()->GetGameObject()->SetActive(true);
    provider->Answer(AdShowResTypes::Watched);  // the stopped show's late answer
    Frames(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(AdsManager::AdsViewsCount(), 0);

    AdsManager::ShowAd(PlacementId::Add_Time, record);
    EXPECT_TRUE(AdsManager::NowShow());
    engine::Destroy(AdsManager::Instance()->GetGameObject());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<AdShowResTypes>{AdShowResTypes::Canceled, AdShowResTypes::Canceled}));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

// A provider that goes away in the middle of a show can no longer answer: the show ends as Canceled.
TEST_F(AdsManagerTest, AProviderGoneDuringAShowEndsItCanceled) {
    MakeManager();
    std::optional<AdShowResTypes> got;
    AdsManager::ShowAd(PlacementId::Hint, [&got](AdShowResTypes r) { got = r; });
    engine::Destroy(provider->GetGameObject());
    Frames(2);
    EXPECT_EQ(got, AdShowResTypes::Canceled);
    EXPECT_FALSE(AdsManager::NowShow());
    EXPECT_EQ(Events("video_ads_watch").back().parameters.GetString("result"), "canceled");
    EXPECT_FALSE(AdsManager::AdIsReady(PlacementId::Hint, false));
}

// Focus lost during a show stores a late video_ads_watch (Canceled); the show's normal end replaces
// it, and an end with NotReady (nothing was shown) removes it.
TEST_F(AdsManagerTest, FocusLossDuringAShowStoresALateReportThatTheEndSettles) {
    MakeManager();
    GlobalGameData::SetLevel(7);
    const std::string key = Late::LateEventKey(GameEventsNames::video_ads_watch);

    engine::World::SendApplicationFocus(false);  // no show: nothing stored
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    engine::World::SendApplicationFocus(true);

    AdsManager::ShowAd(PlacementId::Hint, nullptr);
    engine::World::SendApplicationFocus(false);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(key));
    EXPECT_NE(engine::PlayerPrefs::GetString(key).find("canceled"), std::string::npos);
    engine::World::SendApplicationFocus(true);  // regaining focus changes nothing
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(key));
    provider->Answer(AdShowResTypes::Watched);
    Frames(1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(Events("video_ads_watch").back().parameters.GetString("result"), "watched");

    const std::size_t reports = Events("video_ads_watch").size();
    Advance(100);
    AdsManager::ShowAd(PlacementId::Hint, nullptr);
    engine::World::SendApplicationFocus(false);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(key));
    provider->Answer(AdShowResTypes::NotReady);
    Frames(1);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));
    EXPECT_EQ(Events("video_ads_watch").size(), reports);
}

// The banner shows from its level on, and not in the first session when the configuration says so.
TEST_F(AdsManagerTest, BannerFollowsItsLevelAndSessionRules) {
    struct Case {
        bool notInFirstSession;
        int sessions;
        int level;
        bool shows;
    };
    const Case cases[] = {
        {false, 1, 1, false}, {false, 1, 2, true}, {true, 1, 5, false}, {true, 2, 5, true}, {true, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first-session rule " << c.notInFirstSession << ", session "
                                          << c.sessions << ", level " << c.level);
        if (AdsManager* old = AdsManager::Instance()) engine::DestroyImmediate(old->GetGameObject());
        std::string config = Config();
        config.replace(config.find("\"BannerAdNotActiveInFirsSession\": 0"), 35,
                       c.notInFirstSession ? "\"BannerAdNotActiveInFirsSession\": 1" : "\"BannerAdNotActiveInFirsSession\": 0");
        WriteConfig(config);
        Restart();
        InitState();
        engine::PlayerPrefs::SetInt("brenlow_sessions_counter", c.sessions);
        GlobalGameData::SetLevel(c.level);
        MakeManager();
        const int logged = CountLines("[AdsManager] Show Banner");
        AdsManager::ShowBannerAd();
        EXPECT_EQ(provider->bannerShows, c.shows ? 1 : 0);
        EXPECT_EQ(CountLines("[AdsManager] Show Banner"), logged + (c.shows ? 1 : 0));
        AdsManager::HideBannerAd();
        EXPECT_EQ(provider->bannerHides, 1);
        AdsManager::ShowDebug();
        EXPECT_EQ(provider->debugs, 1);
    }
}

// InitService waits for the provider's start; a cancelled token ends the wait without error while the
// provider goes on starting, and its later start is still taken.
TEST_F(AdsManagerTest, InitServiceWaitsForTheProviderUntilCancelled) {
    engine::CancellationTokenSource cancel;
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    auto* manager = go->AddComponent<AdsManager>();
    manager->SetupDI(AdsProviderTypes::Fake, std::make_unique<TestProviderFactory>([this](TestAdsProvider& p) {
                         provider = &p;
                         p.initAtOnce = false;
                     }));
    auto task = manager->InitService(cancel.Token());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetTransform()->Parent(), go->GetTransform());
    EXPECT_EQ(provider->GetGameObject()->Name(), "AdsProvider_Fake");
    Frames(5);
    EXPECT_FALSE(task.IsCompleted());
    cancel.Cancel();
    Frames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_FALSE(manager->ProviderInited());
    provider->initComplete();
    EXPECT_TRUE(manager->ProviderInited());

    // Asked again, the service is ready at once and makes no second provider.
    auto again = manager->InitService(engine::CancellationToken::None);
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(go->GetComponentsInChildren<TestAdsProvider>().size(), 1u);
}

TEST_F(AdsManagerTest, InitServiceCompletesOnceTheProviderStarts) {
    AdsManager* manager = MakeManager([](TestAdsProvider& p) { p.initAtOnce = false; });
    Frames(3);
    EXPECT_FALSE(initTask.IsCompleted());
    provider->initComplete();
    Frames(1);
    EXPECT_TRUE(initTask.IsSucceeded());
    EXPECT_TRUE(manager->ProviderInited());
}

// A second manager removes itself; the first stays the one live manager.
TEST_F(AdsManagerTest, ASecondManagerRemovesItself) {
    AdsManager* first = MakeManager();
    engine::GameObject* second = engine::GameObject::Create("AdsManager2");
    second->AddComponent<AdsManager>();
    Frames(1);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(engine::GameObject::Find("AdsManager2"), nullptr);
}

}  // namespace
}  // namespace ads_test
