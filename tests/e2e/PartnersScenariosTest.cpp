// The analytics partners through the built game, headless, with the partner stand-ins' behaviour
// written by each test into an --sdk file: the ordered start of the three partner SDKs, the ad-targeting
// events of watched ads and their revenue, a device that cannot run the remote-analytics SDK, and the
// play-time milestones of a new player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameInstall.h"

namespace {

using namespace quarrow::e2e;

// The names of one sink's reported events, in order.
std::vector<std::string> EventNames(const std::vector<json>& events, const std::string& sink) {
    std::vector<std::string> names;
    for (const json& e : SinkLines(events, sink, "event")) names.push_back(e.value("name", ""));
    return names;
}

// The first line of `sink` whose event name is `name`; null when none.
const json* Find(const std::vector<json>& events, const std::string& sink, const std::string& name) {
    for (const json& e : events)
        if (e.is_object() && e.value("sink", "") == sink && e.value("name", "") == name) return &e;
    return nullptr;
}

// Where `text` starts in `log`, or npos.
std::size_t At(const std::string& log, const std::string& text) { return log.find(text); }


TEST(PartnersScenarios, AFreshInstallsStartBringsUpTheThreePartnerSdksInOrderAndWritesNoKey) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("until-level 1 20\nwait 1\npause\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const std::string log = game.Log();
    const std::size_t attribution = At(log, "[AppsflyerController] startSDK");
    const std::size_t social = At(log, "[FBSDKInitializer] Facebook SDK inited");
    const std::size_t remote = At(log, "[Firebase] Dependencies correct");
    ASSERT_NE(attribution, std::string::npos) << log;
    ASSERT_NE(social, std::string::npos) << log;
    ASSERT_NE(remote, std::string::npos) << log;
    EXPECT_LT(attribution, social);
    EXPECT_LT(social, remote);
    // The ordered group: the three SDKs, then the ad-targeting events, then the milestones.
    std::size_t last = 0;
    for (const char* service : {"AdsManager", "AppsflyerController", "FBSDKInitializer", "FirebaseInitializer",
                                "AdsTargetingAnalyticsManager", "CustomEventsHandlerManager"}) {
        const std::size_t at = At(log, std::string("[ServicesInitializer] service: ") + service + "; init secs: ");
        ASSERT_NE(at, std::string::npos) << service << " did not finish in time:\n" << log;
        EXPECT_GT(at, last) << service;
        last = at;
    }
    const auto events = game.Events();
    ASSERT_NE(Find(events, "appsflyer", "start"), nullptr);
    ASSERT_NE(Find(events, "appsflyer", "started"), nullptr);
    EXPECT_EQ((*Find(events, "appsflyer", "started"))["params"].value("ok", false), true);
    ASSERT_NE(Find(events, "facebook", "initialised"), nullptr);
    EXPECT_EQ((*Find(events, "facebook", "initialised"))["params"].value("ok", false), true);
    ASSERT_NE(Find(events, "facebook", "activate_app"), nullptr);
    ASSERT_NE(Find(events, "firebase", "dependencies"), nullptr);
    EXPECT_EQ((*Find(events, "firebase", "dependencies"))["params"].value("status", ""), "Available");

    // The keys of the build (the package's settings; the test's file changes only addresses) are
    // nowhere in what the game wrote.
    const json shipped = json::parse(ReadText(fs::path(QUARROW_SOURCE_DIR) / "assets/settings.json"));
    std::string written = log + ReadText(game.OutDir() / "events.jsonl");
    for (const auto& entry : fs::recursive_directory_iterator(game.DataDir()))
        if (entry.is_regular_file()) written += ReadText(entry.path());
    for (const char* member : {"DEV_KEY", "FACEBOOK_APP_ID"}) {
        const std::string secret = shipped.value(member, "");
        ASSERT_FALSE(secret.empty()) << member;
        EXPECT_EQ(written.find(secret), std::string::npos) << member << " was written";
    }
}

TEST(PartnersScenarios, TheFifthWatchedAdGivesTheViewThenTheMilestoneAndRevenueReachesEachPartnerInItsForm) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // An interstitial after every level from 4, the interval passed before each next level.
    const std::string next = "clock +2m\n";
    std::string script = SolveAndNext(1) + SolveAndNext(2) + SolveAndNext(3, kCloseRatePopup) + SolveAndNext(4) + "ad watch\n";
    for (int level = 5; level <= 8; ++level) script += SolveAndNext(level, next) + "ad watch\n";
    // Both providers send on the same frame: the second sink's line is already there when the first is seen.
    script += "until-event facebook:custom_ads_views_count_5 5\nwait 1s\npause\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"mediation", {{"revenue", 0.004}}}}, 300);
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    for (const char* sink : {"facebook", "firebase"}) {
        std::vector<std::string> views;
        for (const std::string& name : EventNames(events, sink))
            if (name.rfind("custom_ad", 0) == 0) views.push_back(name);
        const std::vector<std::string> expected{"custom_ad_view", "custom_ad_view", "custom_ad_view", "custom_ad_view",
                                                "custom_ad_view", "custom_ads_views_count_5"};
        EXPECT_EQ(views, expected) << sink;
        json fifth;
        for (const json& e : SinkLines(events, sink, "event"))
            if (e.value("name", "") == "custom_ad_view") fifth = e;
        ASSERT_TRUE(fifth.is_object()) << sink;
        EXPECT_EQ(fifth["params"].value("count", 0), 5) << sink;
    }
    const json* milestone = Find(events, "facebook", "custom_ads_views_count_5");
    ASSERT_NE(milestone, nullptr);
    EXPECT_EQ((*milestone)["params"].value("value_to_sum", 0.0), 1.0);

    // Every paid impression: 0.004 reaches the social SDK raised to its minimum, remote analytics as earned.
    const auto purchases = SinkLines(events, "facebook", "purchase");
    ASSERT_FALSE(purchases.empty());
    for (const json& p : purchases) {
        EXPECT_EQ(p["params"].value("amount", 0.0), 0.01) << p.dump();
        EXPECT_EQ(p["params"].value("currency", ""), "USD");
        EXPECT_EQ(p["params"].value("fb_content_type", ""), "ad_revenue");
    }
    std::vector<json> revenue;
    for (const json& e : SinkLines(events, "firebase", "event"))
        if (e.value("name", "") == "purchase") revenue.push_back(e);
    ASSERT_EQ(revenue.size(), purchases.size());
    for (const json& r : revenue) {
        EXPECT_EQ(r["params"].value("value", 0.0), 0.004) << r.dump();
        EXPECT_EQ(r["params"].value("currency", ""), "USD");
        EXPECT_FALSE(r["params"].contains("ad_unit_name")) << "the ad unit id stays in the game";
    }
    EXPECT_EQ(SinkLines(events, "mediation", "revenue_paid").size(), purchases.size());
}

TEST(PartnersScenarios, ADeviceThatCannotRunTheRemoteAnalyticsSdkGetsNoEventsAndTheGamePlays) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const std::string script = SolveAndNext(1) + SolveAndNext(2) + SolveAndNext(3, kCloseRatePopup) + "until-level 4\n" +
                               "clock +11m\nwait 12s\npause\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"firebase", {{"usable", false}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    EXPECT_TRUE(SinkLines(events, "firebase", "event").empty());
    const json* check = Find(events, "firebase", "dependencies");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ((*check)["params"].value("status", ""), "UnavailableMissing");
    EXPECT_NE(game.Log().find("Could not resolve all Firebase dependencies: UnavailableMissing"), std::string::npos);
    // The other partners still hear the game.
    EXPECT_NE(Find(events, "appsflyer", "playtime_650"), nullptr);
    EXPECT_NE(Find(events, "facebook", "initialised"), nullptr);
}

TEST(PartnersScenarios, ANewPlayersPlaytimeMilestonesGoToRemoteAnalyticsAndAttributionOncePerInstallation) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // First start: eleven minutes later the 650-second milestone goes within one check.
    Outcome o = game.RunScript("until-level 1 20\nclock +11m\nuntil-event firebase:playtime_650 5\nwait 12s\npause\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    auto events = game.Events();
    EXPECT_EQ(EventNames(events, "firebase"), std::vector<std::string>{"playtime_650"});
    EXPECT_EQ(EventNames(events, "appsflyer"), std::vector<std::string>{"playtime_650"});

    GameInstall other;
    ASSERT_TRUE(other.Ready());
    o = other.RunScript("until-level 1 20\nwait 2s\npause\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_TRUE(EventNames(other.Events(), "firebase").empty()) << "nothing before 650 seconds";
    // The same installation an hour later: the three milestones, one check (5 s) apart.
    const fs::path scenario = fs::temp_directory_path() / ("quarrow-partners-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(scenario) << "until-event firebase:playtime_1500 40\nwait 12s\npause\n";
    o = other.Run({"--script", scenario.string()}, 240, "2026-12-23T11:00:00Z");
    ASSERT_EQ(o.status, 0) << Describe(o);
    events = other.Events();
    const std::vector<std::string> all{"playtime_650", "playtime_1150", "playtime_1500"};
    EXPECT_EQ(EventNames(events, "firebase"), all);
    EXPECT_EQ(EventNames(events, "appsflyer"), all);
    std::vector<double> at;
    for (const json& e : SinkLines(events, "firebase", "event")) at.push_back(e["t"].get<double>());
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 5.0, 0.2);
    EXPECT_NEAR(at[2] - at[1], 5.0, 0.2);
    // And never again for this installation.
    std::ofstream(scenario) << "until-level 1 20\nwait 15s\npause\n";
    o = other.Run({"--script", scenario.string()}, 240, "2026-12-23T13:00:00Z");
    fs::remove(scenario);
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_TRUE(EventNames(other.Events(), "firebase").empty());
    EXPECT_TRUE(EventNames(other.Events(), "appsflyer").empty());
    EXPECT_EQ(other.State()["preferences"].value("savedata_custom_events_playtime_1500", ""), "1");
}

}  // namespace
