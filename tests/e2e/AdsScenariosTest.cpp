// Ads and consent through the built game, headless, with the mediation stand-in's behaviour written
// by each test into an --sdk file: when interstitials come and are refused, the load back-off, the
// consent popup and what reaches the SDK, a start the SDK never reports, the banner, the ad verbs
// and the autoplay bot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameInstall.h"

namespace {

using namespace quarrow::e2e;

// The analytics events named `name`.
std::vector<json> Analytics(const std::vector<json>& events, const std::string& name) {
    // Lines are copied out, so a caller may pass a temporary such as game.Events(). A line without
    // a "call" member reads as "" and is dropped.
    std::vector<json> out;
    for (const json& e : SinkLines(events, "appmetrica", "", name))
        if (e.value("call", "") == "event") out.push_back(e);
    return out;
}

// The mediation calls `call` of one format (any format for "").
std::vector<json> Mediation(const std::vector<json>& events, const std::string& call, const std::string& format = "") {
    // The empty format is tested first, so "params" is read only when a format was asked for.
    std::vector<json> out;
    for (const json& e : SinkLines(events, "mediation", "", call))
        if (format.empty() || e["params"].value("format", "") == format) out.push_back(e);
    return out;
}

// The simulated second at which level `level` started.
double LevelStart(const std::vector<json>& events, int level) {
    // The first match wins, so after a restart this is still the earliest start of that level. A
    // level that did not start gives -1, which is lower than any real time: a check that something
    // came after the start would then hold, so the scripts wait for the level with until-level or
    // pass it with SolveAndNext.
    for (const json& e : Analytics(events, "level_start"))
        if (e["params"].value("level_number", 0) == level) return e["t"].get<double>();
    return -1;
}

TEST(AdsScenarios, FillOnTheFirstInterstitialComesAfterLevelFourAndTheNextIsHeldBackByItsInterval) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The stored view count is 1 after the ad at level 4 and must still be 1 at level 6, which
    // shows that finishing level 5 added no second view.
    const std::string script = SolveAndNext(1) + SolveAndNext(2) + SolveAndNext(3, kCloseRatePopup) + SolveAndNext(4) +
                               "ad watch\nuntil-level 5\nexpect-pref quarrow_ads_views_count 1\n" + SolveAndNext(5) +
                               "until-level 6\nexpect-pref quarrow_ads_views_count 1\npause\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"mediation", {{"fill", true}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();

    const auto available = Analytics(events, "video_ads_available");
    std::vector<std::string> results;
    for (const json& e : available)
        if (e["params"].value("placement", "") == "game_next_level") results.push_back(e["params"].value("result", ""));
    // Levels 1-3 are below the placement's level (the report of a refusal comes at most once a minute
    // per placement); level 4's is admitted; level 5, solved within a minute of it, is refused.
    EXPECT_EQ(results, (std::vector<std::string>{"game_design", "success", "min_interval_interstitital"}));
    // This counts reports of all placements, so together with the list above it shows that no
    // other placement reported. It also guards the indexes used below.
    ASSERT_EQ(available.size(), 3u);
    EXPECT_LE(available[0]["t"].get<double>(), LevelStart(events, 2));  // sent with the batch of level 2's start
    EXPECT_GT(available[2]["t"].get<double>(), LevelStart(events, 5));
    // Less than a minute between the admitted ad and the refusal is what makes the interval the
    // right reason for refusing level 5.
    EXPECT_LT(available[2]["t"].get<double>() - available[1]["t"].get<double>(), 60.0);

    const auto started = Analytics(events, "video_ads_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["params"].value("result", ""), "start");
    EXPECT_GT(started[0]["t"].get<double>(), LevelStart(events, 4));
    const auto watched = Analytics(events, "video_ads_watch");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["params"].value("result", ""), "watched");
    // The ad is credited to level 4, which was just solved, and not to level 5, which opens after
    // it.
    EXPECT_EQ(watched[0]["params"].value("level_number", 0), 4);
    EXPECT_EQ(watched[0]["params"].value("placement", ""), "game_next_level");

    // What the SDK saw: one show of the interstitial, its impression paid, a reload after it closed.
    const auto shows = Mediation(events, "show", "interstitial");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["params"].value("placement", ""), "game_next_level");
    EXPECT_EQ(Mediation(events, "displayed", "interstitial").size(), 1u);
    EXPECT_EQ(Mediation(events, "hidden", "interstitial").size(), 1u);
    const auto paid = Mediation(events, "revenue_paid", "interstitial");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_DOUBLE_EQ(paid[0]["params"].value("revenue", 0.0), 0.01);
    EXPECT_EQ(Mediation(events, "load", "interstitial").size(), 2u);
    // Turns simulated seconds into frames at 60 a second, so half a second gives 30. The figure is
    // recorded with the test result and not checked.
    const double frames = (LevelStart(events, 5) - shows[0]["t"].get<double>()) * 60;
    // Rounded before the cast, because a product such as 29.9999 would otherwise be cut to 29.
    RecordProperty("frames_from_show_to_level_5", static_cast<int>(std::lround(frames)));
}

TEST(AdsScenarios, FillOffTheLoadRequestsComeTwoFourAndEightSecondsApart) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // With zero latency a refusal follows its request without added delay, so the time between
    // requests is the back-off itself. The three gaps add up to 2 + 4 + 8 = 14 s, which fits in
    // the 20 s wait.
    const Outcome o = game.RunScriptWithSdk("until-level 1\nwait 20\n", {{"mediation", {{"fill", false}, {"latency_s", 0}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    const auto loads = Mediation(events, "load", "interstitial");
    // Three gaps need four requests; the loop below reads up to loads[3].
    ASSERT_GE(loads.size(), 4u);
    const double expected[] = {2, 4, 8};
    for (std::size_t i = 0; i < 3; ++i) {
        const double gap = loads[i + 1]["t"].get<double>() - loads[i]["t"].get<double>();
        // The tolerance of 0.02 s is a little more than one frame at 60 a second, about 0.017 s.
        EXPECT_NEAR(gap, expected[i], 0.02) << "between load " << i + 1 << " and " << i + 2;
    }
    const auto failed = Mediation(events, "load_failed", "interstitial");
    ASSERT_FALSE(failed.empty());
    for (const json& f : failed) EXPECT_EQ(f["params"].value("code", ""), "NoFill");
    // No format is given, so this covers the rewarded ad and the banner as well as the
    // interstitial.
    EXPECT_TRUE(Mediation(events, "loaded").empty());
    EXPECT_NE(game.Log().find("[ApplovinMaxAdInterstitial] Interstitial failed to load with error code: NoFill"), std::string::npos);
}

TEST(AdsScenarios, WithoutNetworkLoadsFailWithNoNetwork) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The network goes off before the first level is awaited, so the first loads already meet it.
    // The 3 s wait and the count below belong together: a longer wait would let further retries
    // in.
    const Outcome o = game.RunScriptWithSdk("net off\nuntil-level 1\nwait 3\n", {{"mediation", {{"latency_s", 1}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto failed = Mediation(game.Events(), "load_failed");
    // The count is 2 for the interstitial, 2 for the rewarded ad and 1 for the banner.
    EXPECT_EQ(failed.size(), 5u) << "the interstitial's and the rewarded ad's loads with their retries 2 s later, the banner's load";
    for (const json& f : failed) EXPECT_EQ(f["params"].value("code", ""), "NoNetwork") << f.dump();
}

TEST(AdsScenarios, WhereConsentAppliesThePopupComesAfterLevelOneOnlyAndNothingPersonalisedIsAskedBeforeAccepting) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The script checks that the popup is absent before level 1 is solved, answers it, and waits
    // for the consent call before it looks at the stored acceptance. The restart then opens a
    // second run on the same data, in which level 3 must come up without the popup.
    const std::string script = "until-level 1\nexpect-hidden OkButton\nexpect-pref savedata_need_show_gdpr 1\nsolve\n"
                               "until-visible OkButton\nexpect-visible PrivacyLink\nwait 1\ntap OkButton\n"
                               "until-event mediation:set_consent\nexpect-pref savedata_gdpr_accepted 1\n"
                               "until-visible NextButton\ntap NextButton\n" +
                               SolveAndNext(2) + "until-level 3\nexpect-hidden OkButton\nrestart\nuntil-level 3\nexpect-hidden OkButton\npause\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"mediation", {{"consent", "applies"}, {"country", "DE"}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();

    std::vector<std::string> popup;
    // Events of both runs are read here, so a popup shown again after the restart would lengthen
    // the list and fail the comparison.
    for (const json& e : Analytics(events, "popup_show"))
        if (e["params"].value("type", "") == "gdpr") popup.push_back(e["params"].value("status", ""));
    EXPECT_EQ(popup, (std::vector<std::string>{"show", "accept", "close"})) << "one popup, after level 1";

    const auto consent = Mediation(events, "set_consent");
    ASSERT_FALSE(consent.empty());
    // The first consent call is the dividing line for the ad loads checked below.
    const double accepted = consent[0]["t"].get<double>();
    for (const json& c : consent) EXPECT_TRUE(c["params"].value("value", false));
    EXPECT_GT(accepted, LevelStart(events, 1)) << "consent is passed only once the player accepted";
    int before = 0, after = 0;
    for (const json& l : Mediation(events, "load")) {
        // The run number is tested along with the time, so loads after the restart count as later
        // ones. A load of the first run stamped with exactly the moment of acceptance falls in
        // neither group, since the time alone cannot tell which came first.
        if (l["t"].get<double>() < accepted && l.value("run", 0) == 0) {
            ++before;
            // The default is the opposite of what is expected, so a load that lacks the member
            // fails instead of passing unnoticed. The check for later loads does the same with
            // false.
            EXPECT_FALSE(l["params"].value("personalised", true)) << l.dump();
        } else if (l["t"].get<double>() > accepted || l.value("run", 0) == 1) {
            ++after;
            EXPECT_TRUE(l["params"].value("personalised", false)) << l.dump();
        }
    }
    EXPECT_GE(before, 3) << "the three ad objects loaded before the popup";
    EXPECT_GE(after, 1);
    // The start after the restart passes the stored acceptance on at once.
    bool restartConsent = false;
    // One consent call from the second run is enough.
    for (const json& c : consent) restartConsent |= c.value("run", 0) == 1;
    EXPECT_TRUE(restartConsent);
    const auto started = Mediation(events, "initialised");
    ASSERT_FALSE(started.empty());
    // The first entry belongs to the start before the restart; it must report the region settings
    // the test wrote.
    EXPECT_EQ(started[0]["params"].value("consent", ""), "applies");
    EXPECT_EQ(started[0]["params"].value("country", ""), "DE");
}

TEST(AdsScenarios, APlayerWhoLeftWithoutAcceptingIsAskedAtTheNextStartOverTheStartUpScreen) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The popup after level 1 is left unanswered: the next start (at level 2) asks at once, before the level.
    const std::string script = "until-level 1\nsolve\nuntil-visible OkButton\nrestart\nuntil-visible OkButton 20\n"
                               "expect-hidden NextButton\nwait 1\nscreenshot consent_at_start\ntap OkButton\n"
                               "until-level 2\nexpect-pref savedata_gdpr_accepted 1\nwait 1\npause\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"mediation", {{"consent", "applies"}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    std::vector<std::string> popup;
    // The run number is put in front of the status, so the list shows on which side of the restart
    // a step happened. Run 0 has a lone "show", as the player left without answering; run 1 has
    // the full sequence.
    for (const json& e : Analytics(events, "popup_show"))
        if (e["params"].value("type", "") == "gdpr") popup.push_back(std::to_string(e.value("run", 0)) + ":" + e["params"].value("status", ""));
    EXPECT_EQ(popup, (std::vector<std::string>{"0:show", "1:show", "1:accept", "1:close"}));
    const auto consent = Mediation(events, "set_consent");
    ASSERT_FALSE(consent.empty());
    // The first consent call must come from the second run, which means that nothing was passed on
    // while the popup stood unanswered.
    EXPECT_EQ(consent[0].value("run", 0), 1);
    // The last "initialised" entry is that of the restarted game, so the answer reaches an SDK
    // that has already started.
    EXPECT_GT(consent[0]["t"].get<double>(), Mediation(events, "initialised").back()["t"].get<double>());
    // Level 2 was not opened before the restart, so its first start lies in the second run and can
    // be compared with the answer given there.
    EXPECT_GT(LevelStart(events, 2), consent[0]["t"].get<double>()) << "the level comes after the answer";
}

TEST(AdsScenarios, AStartTheSdkNeverReportsStillReachesTheFirstLevelWithinThirteenSeconds) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The ad manager's 3 s in the ordered start, the other seven services (about 2.6 s with their
    // pauses) and the consent manager's 5 s wait for a state that never comes.
    const Outcome o = game.RunScriptWithSdk("until-level 1 13\nwait 3\n", {{"mediation", {{"consent", "never"}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    // The waits listed above add up to 3 + 2.6 + 5 = 10.6 s, which leaves about 2.4 s to spare
    // under the limit.
    EXPECT_LE(LevelStart(events, 1), 13.0);
    EXPECT_TRUE(Mediation(events, "initialised").empty());
    EXPECT_TRUE(Mediation(events, "set_consent").empty()) << "consent is unknown: nothing may be personalised";
    const auto loads = Mediation(events, "load");
    ASSERT_FALSE(loads.empty()) << "ads go on without personalisation";
    // A missing member reads as true and fails, so a load has to state that it is not
    // personalised.
    for (const json& l : loads) EXPECT_FALSE(l["params"].value("personalised", true));
    EXPECT_NE(game.Log().find("the consent state is still unknown after 5 s"), std::string::npos);
}

TEST(AdsScenarios, TheBannerShowsFromLevelTwoAdaptive) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScriptWithSdk(SolveAndNext(1) + "until-level 2\nexpect-visible BannerStrip\nwait 1\npause\n",
                                            {{"mediation", {{"latency_s", 0.5}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    const auto shows = Mediation(events, "banner_show");
    // One show call is expected although the script goes on to play into level 2.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0]["params"].value("adaptive", false));
    EXPECT_GT(shows[0]["t"].get<double>(), LevelStart(events, 1));
    // Equality is allowed, because the show call and the level's start may carry the same time.
    EXPECT_LE(shows[0]["t"].get<double>(), LevelStart(events, 2));
    const auto extra = Mediation(events, "banner_set_extra_parameter");
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0]["params"].value("key", ""), "adaptive_banner");
    // The parameter travels as text, so the comparison is with the string "true" and not with a
    // boolean.
    EXPECT_EQ(extra[0]["params"].value("value", ""), "true");
    EXPECT_FALSE(Mediation(events, "revenue_paid", "banner").empty());
}

TEST(AdsScenarios, TheAdVerbsAnswerTheAdOnScreenAndALateClickNeverCarriesOver) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // Interstitials are clicked and watched, fail to display, are closed early; with clicks delivered
    // after hidden the clicked ad counts as watched and the next plain one too.
    const std::string next = "clock +2m\n";
    // The two-minute clock jump in `next` moves levels 5, 6 and 7 past the interval that would
    // otherwise refuse an ad so soon after the last one. Level 4 needs no jump, since its ad is
    // the first. After "ad click" the close button must be visible: the click leaves the ad on
    // screen, and a separate "ad watch" ends it.
    const std::string script = SolveAndNext(1) + SolveAndNext(2) + SolveAndNext(3, kCloseRatePopup) + SolveAndNext(4) +
                               "ad click\nexpect-visible AdCloseButton\nad watch\n" + SolveAndNext(5, next) + "ad fail\n" +
                               SolveAndNext(6, next) + "ad cancel\n" + SolveAndNext(7, next) + "ad watch\nuntil-level 8\npause\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"mediation", {{"order", "click_after_hidden"}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    std::vector<std::string> results;
    for (const json& e : Analytics(events, "video_ads_watch")) results.push_back(e["params"].value("result", ""));
    EXPECT_EQ(results, (std::vector<std::string>{"watched", "watched", "watched"}))
        << "level 4 clicked (click after hidden), level 5 failed (no report), level 6 closed early, level 7 plain";
    // This is level 5's ad. With the three watch reports above it accounts for the four shows
    // counted at the end.
    EXPECT_EQ(Mediation(events, "display_failed").size(), 1u);
    const auto clicks = Mediation(events, "clicked", "interstitial");
    const auto hidden = Mediation(events, "hidden", "interstitial");
    ASSERT_EQ(clicks.size(), 1u);
    ASSERT_FALSE(hidden.empty());
    // Confirms that the requested order took effect; if the click came before the ad was hidden,
    // the test would not exercise a late click at all.
    EXPECT_GT(clicks[0]["t"].get<double>(), hidden[0]["t"].get<double>());
    EXPECT_EQ(Mediation(events, "show", "interstitial").size(), 4u);
}

TEST(AdsScenarios, ClickingAnInterstitialAndWatchingItToItsEndCountsAsWatchedAndReportsClicked) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const std::string script = SolveAndNext(1) + SolveAndNext(2) + SolveAndNext(3, kCloseRatePopup) + SolveAndNext(4) +
                               "ad click\nad watch\nuntil-level 5\nexpect-pref quarrow_ads_views_count 1\npause\n";
    // Run without an SDK file, so the click is not set to come after hidden. That is the
    // difference from the test before, where a clicked ad is reported as "watched".
    const Outcome o = game.RunScript(script);
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto watched = Analytics(game.Events(), "video_ads_watch");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["params"].value("result", ""), "clicked") << "ClickAndWatch goes to analytics as clicked";
}

TEST(AdsScenarios, AutoplayWithFillOnCompletesTwelveLevelsWatchingEveryInterstitialItIsShown) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // Autoplay is started through Run with its own arguments, so the SDK file is written here and
    // its path handed over by hand.
    const fs::path sdk = game.WriteSdkSettings({{"mediation", {{"fill", true}}}});
    const Outcome o = game.Run({"--sdk", sdk.string(), "--autoplay", "12"});
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_NE(o.out.find("autoplay: 12 of 12 levels solved"), std::string::npos) << o.out;
    const auto events = game.Events();
    const auto shows = Mediation(events, "show", "interstitial");
    // The number of ads is left open and just has to be above zero, so that the comparisons below
    // have something to compare. The same number must then turn up in the hidden calls, the watch
    // reports, the printed summary and the stored preference.
    ASSERT_GE(shows.size(), 1u);
    EXPECT_EQ(Mediation(events, "hidden", "interstitial").size(), shows.size());
    const auto watched = Analytics(events, "video_ads_watch");
    EXPECT_EQ(watched.size(), shows.size());
    for (const json& w : watched) EXPECT_EQ(w["params"].value("result", ""), "watched");
    EXPECT_NE(o.out.find(std::to_string(shows.size()) + " ads watched"), std::string::npos) << o.out;
    // Preferences are compared as text, hence the conversion of the count.
    EXPECT_EQ(game.State()["preferences"].value("quarrow_ads_views_count", ""), std::to_string(shows.size()));
}

TEST(AdsScenarios, TheFakeProvidersPlaceholderIsAnsweredByTheSameVerbsWithoutAConsentWait) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The existing settings are read and one member is changed, so the rest stays as the
    // installation set it up.
    json settings = json::parse(ReadText(game.SettingsFile()));
    settings["adsProvider"] = "Fake";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the game starts.
    std::ofstream(game.SettingsFile()) << settings.dump();
    // The ordered start takes about 3.5 s; a consent wait would add 5 s more.
    const std::string script = "until-level 1 5\n" + SolveAndNext(1) + SolveAndNext(2) + SolveAndNext(3, kCloseRatePopup) +
                               SolveAndNext(4) + "ad click\n";
    // This run is meant to fail: the placeholder refuses a click, and the script ends with status
    // 1 at that step.
    const Outcome refused = game.RunScript(script);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the fake ad has no click-through"), std::string::npos) << Describe(refused);

    // The refused run has already saved its progress through level 4. Emptying the data folder
    // lets the second run begin at level 1 again with no ad views stored.
    std::filesystem::remove_all(game.DataDir());
    std::filesystem::create_directories(game.DataDir());
    // Cuts the closing "ad click" line off by its length, 9 characters with the newline, so both
    // runs play the same steps up to the ad and differ in the verb that answers it.
    const Outcome o = game.RunScript(script.substr(0, script.size() - std::string("ad click\n").size()) +
                                     "ad watch\nuntil-level 5\nexpect-pref quarrow_ads_views_count 1\npause\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto watched = Analytics(game.Events(), "video_ads_watch");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["params"].value("result", ""), "watched");
    EXPECT_TRUE(Mediation(game.Events(), "initialise").empty()) << "the mediation SDK is not started";
}

TEST(AdsScenarios, ABadSdkFileEndsTheStartWithOneLineNamingTheMember) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // The member name is misspelt on purpose; the error line must quote it as written.
    const fs::path sdk = game.WriteSdkSettings({{"mediation", {{"fil", true}}}});
    const Outcome o = game.Run({"--sdk", sdk.string(), "--frames", "10"});
    // A bad SDK file ends with status 2, apart from the 1 that a failed script step returns.
    EXPECT_EQ(o.status, 2) << Describe(o);
    EXPECT_NE(o.err.find("mediation: unknown member \"fil\""), std::string::npos) << o.err;
    // Exactly one newline means that the message is a single line with nothing else printed beside
    // it.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
}

TEST(AdsScenarios, TheOutboxKeepsEveryCallAndNeverAKeyOrAnAdUnit) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(SolveAndNext(1) + "until-level 2\nwait 2\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const std::string outbox = ReadText(game.DataDir() / "mediation_outbox.jsonl");
    std::size_t lines = 0;
    // Calls are stored one to a line, so counting newlines counts calls.
    for (char c : outbox) lines += c == '\n' ? 1 : 0;
    // No call name is given to SinkLines, so the outbox is compared with all mediation lines in
    // the event log.
    EXPECT_EQ(lines, SinkLines(game.Events(), "mediation").size());
    // The values to look for are read from the shipped settings at run time, so the test does not
    // have to contain them.
    const json shipped = json::parse(ReadText(fs::path(QUARROW_SOURCE_DIR) / "assets/settings.json"));
    for (const char* member : {"APPLOVINMAX_SDK_KEY", "ApplovinMaxAdInterstitial_AD_UNIT_ID", "ApplovinMaxAdRewarded_AD_UNIT_ID",
                               "ApplovinMaxAdBanner_AD_UNIT_ID"}) {
        const std::string secret = shipped.value(member, "");
        // The value must hold text for the searches to mean anything: looking for an empty string
        // succeeds at position 0 in any text. The message names the member and not its value.
        ASSERT_FALSE(secret.empty()) << member;
        // The same value is searched for in the three places a run writes to: the outbox, the
        // event log and the text log.
        EXPECT_EQ(outbox.find(secret), std::string::npos) << member << " in the outbox";
        EXPECT_EQ(ReadText(game.OutDir() / "events.jsonl").find(secret), std::string::npos) << member << " in events.jsonl";
        EXPECT_EQ(game.Log().find(secret), std::string::npos) << member << " in the log";
    }
}

}  // namespace
