// Scenarios run through the built game, headless, each in a folder of its own: the game is started
// with --data-dir/--out/--clock/--settings exactly as someone checking it from outside would, and the
// tests read what it leaves behind (events.jsonl, log.txt, state.json, its standard output).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameInstall.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/TestHttpServer.h"

namespace {

using namespace quarrow::e2e;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(GameScenarios, EveryEventLineCarriesTheObservedFields) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("wait 5\nfocus lose\nfocus gain\nwait 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto events = game.Events();
    ASSERT_FALSE(events.empty()) << "no analytics call was observed in five seconds of start-up";
    double last = -1;
    for (const json& e : events) {
        ASSERT_TRUE(e.is_object());
        EXPECT_TRUE(e["t"].is_number());
        EXPECT_GE(e["t"].get<double>(), last) << e.dump();
        last = e["t"].get<double>();
        EXPECT_EQ(e["run"], 0);
        EXPECT_TRUE(e["sink"] == "appmetrica" || e["sink"] == "mediation" || e["sink"] == "appsflyer" ||
                    e["sink"] == "facebook" || e["sink"] == "firebase" || e["sink"] == "notifications")
            << e.dump();
        EXPECT_TRUE(e["call"].is_string());
        EXPECT_TRUE(e["name"].is_string());
        EXPECT_TRUE(e["params"].is_object());
    }
    const json state = game.State();
    ASSERT_TRUE(state.is_object());
    EXPECT_TRUE(state["preferences"].is_object());
    EXPECT_TRUE(state["level"].is_number());
    EXPECT_TRUE(state["hints"].is_number());
    EXPECT_GT(game.Probes(), 0) << "the connection probe goes to the loopback server the settings name";
}

TEST(GameScenarios, AFailingLineIsNamedOnStandardError) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("# nothing reaches level 7 in two seconds\nwait 0.5\nuntil-level 7 2\nwait 1\n");
    EXPECT_EQ(o.status, 1) << Describe(o);
    EXPECT_EQ(o.err.substr(0, o.err.find(" (the level is")), "script line 3: level 7 did not accept strokes within 2 s")
        << "one line, naming the script line";
    EXPECT_EQ(Count(o.err, "\n"), 1u) << o.err;
}

// Leaving for a while and coming back: a new session from 30 minutes away on, none before.
TEST(GameScenarios, ThirtyMinutesAwayCountsASessionTwentyNineDoNot) {
    struct Case {
        const char* away;
        int sessions;  // the stored counter at the end: 1 for the cold start, +1 for a counted return
    };
    for (const Case& c : {Case{"29m", 1}, Case{"1799s", 1}, Case{"30m", 2}, Case{"1800s", 2}, Case{"24h", 2}}) {
        SCOPED_TRACE(c.away);
        GameInstall game;
        ASSERT_TRUE(game.Ready());
        const Outcome o = game.RunScript(std::string("until-log new Session!!! 30\nwait 2\nfocus lose\npause\nclock +") +
                                         c.away + "\nresume\nfocus gain\nwait 2\n");
        ASSERT_EQ(o.status, 0) << Describe(o);
        const json state = game.State();
        ASSERT_TRUE(state.is_object());
        EXPECT_EQ(state["preferences"].value("brenlow_sessions_counter", ""), std::to_string(c.sessions));
        const std::string log = game.Log();
        EXPECT_EQ(Count(log, "new Session!!!"), static_cast<std::size_t>(c.sessions)) << log;
        EXPECT_NE(log.find("new Session!!! SessionCounts:0"), std::string::npos);
        if (c.sessions == 2) {
            EXPECT_NE(log.find("new Session!!! SessionCounts:1"), std::string::npos);
        }
    }
}

// What the player heard is in state.json: on a fresh install the music runs muted from the start and
// the solve starts no sound, as sounds and music are off until the player switches them on.
TEST(GameScenarios, StateTellsWhatAFreshInstallHeard) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.Run({"--autoplay", "1"});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const json state = game.State();
    ASSERT_TRUE(state.is_object());
    const json& audio = state["audio"];
    ASSERT_TRUE(audio.is_object()) << state.dump();
    EXPECT_EQ(audio["music"], (json{{"clip", "music_loop"}, {"playing", true}, {"muted", true}}));
    EXPECT_EQ(audio["sounds"], json::array({"music_loop"}));
    EXPECT_EQ(state["opened_urls"], json::array());
}

// The settings card from the gear: the sound switch reports and stores its change, and the next solve
// is heard (the win clip in state.json).
TEST(GameScenarios, TheSoundSwitchReportsStoresAndIsHeard) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-level 1 60\n"
        "tap SettingsButton\n"
        "wait 0.5\n"
        "expect-visible SoundsToggle\n"
        "tap SoundsToggle\n"
        "expect-pref brenlow_sounds_on 1\n"
        "back\n"
        "wait 0.5\n"
        "expect-hidden SoundsToggle\n"
        "until-level 1 5\n"
        "solve\n"
        "until-visible NextButton 10\n"
        "focus lose\n"
        "wait 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    std::vector<json> settings;
    for (const json& e : game.Events())
        if (e.value("call", "") == "event" && e.value("name", "") == "settings") settings.push_back(e);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0]["params"].value("type", ""), "sounds");
    EXPECT_EQ(settings[0]["params"].value("status", ""), "on");
    const json state = game.State();
    EXPECT_EQ(state["preferences"].value("brenlow_sounds_on", ""), "1");
    const json& sounds = state["audio"]["sounds"];
    ASSERT_TRUE(sounds.is_array()) << state.dump();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), json("win")), sounds.end()) << sounds.dump();
    EXPECT_EQ(state["audio"]["music"].value("muted", false), true) << "the music keeps its own switch, still off";
}

// The rate popup after level 3 (the shipped RatePopupShowLevel): five stars then the rate button go to
// the store; fewer stars close it for good; the close button closes it for now, and the popup comes
// again in a later session once more than three levels are won there.
TEST(GameScenarios, TheRatePopupAfterLevelThreeFollowsItsRules) {
    const std::string toLevelThree =
        "until-level 1 60\nsolve\nuntil-visible NextButton 10\ntap NextButton\n"
        "until-level 2 60\nsolve\nuntil-visible NextButton 10\ntap NextButton\n"
        "until-level 3 60\nsolve\nuntil-visible Star5 10\n";
    struct Case {
        const char* name;
        const char* answer;
        int stars;
        bool native;
        bool store;
        const char* dontShowAgain;
    };
    const Case cases[] = {
        {"five stars", "tap Star5\nwait 1\ntap RateButton\n", 5, false, true, "1"},
        {"three stars", "tap Star3\nwait 1\ntap RateButton\n", 3, false, false, "1"},
        {"closed", "tap Star4\nwait 1\ntap Close\n", 0, true, false, "absent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameInstall game;
        ASSERT_TRUE(game.Ready());
        // A day later, in a new session, four more levels won: the popup comes again only when closed.
        // Back a day later the free daily hint is offered first; taking it uncovers the level.
        std::string later = "until-visible NextButton 10\ntap NextButton\nuntil-level 4 60\nfocus lose\nclock +25h\nfocus gain\n"
                            "until-visible GetButton 10\ntap GetButton\n";
        for (int level = 4; level <= 7; ++level) {
            later += "until-level " + std::to_string(level) + " 60\nsolve\n";
            if (level < 7) later += "until-visible NextButton 10\ntap NextButton\n";
        }
        later += std::string(c.native ? "until-visible Star1 10\ntap Close\n" : "until-visible NextButton 10\nexpect-hidden RateGamePopup\n");
        // Going to the background sends what the analytics batch holds.
        later += "until-visible NextButton 10\nfocus lose\npause\nwait 1\n";
        // Without fill no interstitial stands between the levels: the script follows the rate popup alone.
        const std::string script =
            toLevelThree + c.answer + "expect-pref brenlow_rate_game_dontshow_again " + c.dontShowAgain + "\n" + later;
        const Outcome o = game.RunScriptWithSdk(script, json{{"mediation", {{"fill", false}}}});
        ASSERT_EQ(o.status, 0) << Describe(o);
        std::vector<json> rates;
        for (const json& e : game.Events())
            if (e.value("call", "") == "event" && e.value("name", "") == "rate_us") rates.push_back(e["params"]);
        ASSERT_EQ(rates.size(), c.native ? 2u : 1u);
        EXPECT_EQ(rates[0].value("show_reason", ""), "level_3_finished");
        EXPECT_EQ(rates[0].value("rate_result", -1), c.stars);
        EXPECT_EQ(rates[0].value("native", !c.native), c.native);
        if (c.native) {
            EXPECT_EQ(rates[1]["show_reason"], "level_7_finished");
        }
        const json state = game.State();
        EXPECT_EQ(state["opened_urls"], c.store ? json::array({"market://details?id=quarrow"}) : json::array());
        EXPECT_EQ(state["preferences"].value("brenlow_rate_game_show_count", ""), c.native ? "2" : "1");
    }
}

// A fresh install plays levels 1 to 3; the next start (and a restart within it) resumes at level 4
// with the hints the first process left.
TEST(GameScenarios, FreshInstallPlaysThreeLevelsThenResumesAtLevelFourWithItsHints) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome played = game.Run({"--autoplay", "3"});
    ASSERT_EQ(played.status, 0) << Describe(played);
    for (int level = 1; level <= 3; ++level) {
        EXPECT_TRUE(std::regex_search(played.out, std::regex("level " + std::to_string(level) +
                                                             " \"[^\"]+\" solved in [0-9]+\\.[0-9] s, 0 wrong, 0 hints\n")))
            << played.out;
    }
    const auto wins = LevelFinishes(game.Events());
    ASSERT_EQ(wins.size(), 3u) << "one level_finish a solved level";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wins[i]["params"].value("level_number", 0), i + 1);
        EXPECT_EQ(wins[i]["params"].value("result", ""), "win");
    }
    const json after = game.State();
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["level"], 4);
    const int hints = after["hints"].get<int>();

    const Outcome resumed = game.RunScript(
        "until-level 4 60\nexpect-level 4\nrestart\nuntil-event level_start 60\nuntil-level 4 60\nexpect-level 4\n");
    ASSERT_EQ(resumed.status, 0) << Describe(resumed);
    const json state = game.State();
    EXPECT_EQ(state["level"], 4);
    EXPECT_EQ(state["hints"], hints);
    std::vector<int> startedAfterRestart;
    for (const json& e : game.Events()) {
        if (e["run"] == 1 && e["name"] == "level_start") startedAfterRestart.push_back(e["params"].value("level_number", 0));
    }
    EXPECT_EQ(startedAfterRestart, std::vector<int>{4}) << "the process after the restart reports as run 1 and starts level 4";
}

// until-level holds once the level has really started: its level_start is sent before the wait ends,
// also in the process after a restart (the script ends right there, so whatever the game sends later
// never reaches events.jsonl).
TEST(GameScenarios, UntilLevelHoldsOnlyOnceTheLevelStartIsSentAlsoAfterARestart) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("until-level 1 60\nsolve\nuntil-visible NextButton 30\ntap NextButton\nuntil-level 2 60\n"
                                     "restart\nuntil-level 2 60\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    std::vector<std::pair<int, int>> started;  // run, level
    for (const json& e : game.Events()) {
        if (e.value("call", "") == "event" && e.value("name", "") == "level_start")
            started.emplace_back(e["run"].get<int>(), e["params"].value("level_number", 0));
    }
    EXPECT_EQ(started, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}}));
}

// Losing focus in the middle of a level stores a late level_finish; it is sent by the next process.
TEST(GameScenarios, FocusLossMidLevelDeliversTheLateLevelFinishAfterRestart) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-level 1 60\n"
        "wait 3\n"
        "miss\n"
        "focus lose\n"
        "pause\n"
        "wait 1\n"
        "restart\n"
        "until-event level_finish 30\n"
        "wait 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto finishes = LevelFinishes(game.Events());
    ASSERT_EQ(finishes.size(), 1u) << "exactly the late level_finish, and no other";
    const json& late = finishes[0];
    EXPECT_EQ(late["run"], 1);
    EXPECT_EQ(late["params"].value("result", ""), "game_closed");
    EXPECT_EQ(late["params"].value("reason", ""), "game_closed");
    EXPECT_EQ(late["params"].value("level_number", 0), 1);
    EXPECT_EQ(late["params"].value("top_wrong_count", 0), 1) << "the miss before leaving is in it";
}

// The session report of a focus loss is kept durably at once: a process replaced right after it still
// gets it to the service, through the next process, exactly once.
TEST(GameScenarios, FocusLossThenRestartDeliversTheSessionReportInTheNextProcess) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("until-level 1 60\nfocus lose\nrestart\nuntil-event level_start 60\nwait 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    std::vector<json> sessions;
    for (const json& e : game.Events())
        if (e.value("call", "") == "event" && e.value("name", "") == "session") sessions.push_back(e);
    ASSERT_EQ(sessions.size(), 1u) << "the report reaches the service once";
    EXPECT_EQ(sessions[0]["run"], 1) << "the first process was replaced before its batch went out";
    EXPECT_EQ(sessions[0]["params"].value("levels_completed", -1), 0);
    EXPECT_EQ(Count(ReadText(game.DataDir() / "appmetrica_outbox.jsonl"), "\"event\":\"session\""), 1u);
}

// The bot plays every level that ships with the game, a deliberate miss on levels 5, 10 and 15.
TEST(GameScenarios, AutoplaySolvesEveryShippedLevel) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.Run({"--autoplay", "15"}, 280);
    ASSERT_EQ(o.status, 0) << Describe(o);
    for (int level = 1; level <= 15; ++level) {
        const std::string wrong = level % 5 == 0 ? "1 wrong" : "0 wrong";
        EXPECT_TRUE(std::regex_search(o.out, std::regex("(^|\n)level " + std::to_string(level) + " \"[^\"]+\" solved in [0-9.]+ s, " +
                                                        wrong + ", [0-9]+ hints\n")))
            << "level " << level << "\n" << o.out;
    }
    EXPECT_NE(o.out.find("autoplay: 15 of 15 levels solved, 3 wrong"), std::string::npos) << o.out;
    EXPECT_EQ(Count(o.out, "\n"), 16u) << "a line a level and the summary, nothing else:\n" << o.out;
    const auto wins = LevelFinishes(game.Events());
    ASSERT_EQ(wins.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(wins[i]["params"].value("level_number", 0), i + 1);
        EXPECT_EQ(wins[i]["params"].value("result", ""), "win");
        EXPECT_EQ(wins[i]["params"].value("top_wrong_count", -1), (i + 1) % 5 == 0 ? 1 : 0) << "level " << i + 1;
    }
    EXPECT_EQ(game.State()["level"], 16);
}

// A day later the game offers the free hint on start; the bot takes it and plays on without using it.
TEST(GameScenarios, AutoplayTakesTheDailyHintADayLater) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome first = game.Run({"--autoplay", "1"});
    ASSERT_EQ(first.status, 0) << Describe(first);
    const int hints = game.State()["hints"].get<int>();
    ASSERT_TRUE(game.State()["preferences"].contains("savedata_dailyhint_get_hint_date"))
        << "the daily free-hint rule stores its first date at the first start";

    const Outcome sameDay = game.Run({"--autoplay", "1"}, 240, "2026-12-23T12:00:00Z");
    ASSERT_EQ(sameDay.status, 0) << Describe(sameDay);
    EXPECT_EQ(game.State()["hints"], hints) << "no free hint within the day";

    const Outcome nextDay = game.Run({"--autoplay", "1"}, 240, "2026-12-24T10:30:00Z");
    ASSERT_EQ(nextDay.status, 0) << Describe(nextDay);
    EXPECT_NE(nextDay.out.find("level 3 \""), std::string::npos) << nextDay.out;
    EXPECT_NE(nextDay.out.find(", 0 wrong, 0 hints\n"), std::string::npos) << nextDay.out;
    EXPECT_EQ(game.State()["hints"], hints + 1) << "the free hint was taken";
}

// A level that cannot be had (its bundle is on no server the game may reach) ends the bot with
// status 1 and one line naming the level; what was played before stays saved.
TEST(GameScenarios, AutoplayFailsWithAReasonWhenALevelNeverComes) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // Inside the data folder: file:// content may come only from there or from the package.
    const fs::path empty = game.DataDir() / "empty-server";
    fs::create_directories(empty);
    std::ofstream(game.SettingsFile(), std::ios::trunc)
        << json{{"webpath", "file://" + empty.string()}, {"echoServer", "http://127.0.0.1:9/probe"}}.dump();
    const Outcome o = game.Run({"--autoplay", "16"}, 280);
    EXPECT_EQ(o.status, 1) << Describe(o);
    EXPECT_EQ(o.err.rfind("autoplay: level 16: the level did not take strokes within 120 s", 0), 0u) << o.err;
    EXPECT_EQ(Count(o.err, "\n"), 1u) << o.err;
    EXPECT_NE(o.out.find("level 15 \"lvl_015_"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("autoplay: 15 of 16 levels solved"), std::string::npos) << o.out;
    EXPECT_EQ(game.State()["level"], 16);
}

// The scenario verbs that look at the running game: the event of one sink, the screen, the stored
// preferences, the objects of the level, and the back action, which with no popup open does nothing.
TEST(GameScenarios, ScenarioVerbsSeeTheScreenThePreferencesAndTheSinks) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-event appmetrica:level_start 60\n"
        "until-level 1\n"
        "expect-count circle_id1 1    # the level's one target, a world object\n"
        "expect-pref savedata_gameplay_showed 1\n"
        "expect-pref never_written_key absent\n"
        "expect-hidden NextButton\n"
        "back\n"
        "wait 1\n"
        "until-level 1 1\n"
        "solve\n"
        "until-visible NextButton\n"
        "expect-visible NextButton\n"
        "expect-pref bernlow_quarrow_level 2\n"
        "tap NextButton\n"
        "until-event appmetrica:level_start\n"
        "until-level 2\n"
        "expect-count circle_id1 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    std::vector<int> started;
    for (const json& e : game.Events()) {
        if (e.value("call", "") == "event" && e.value("name", "") == "level_start") started.push_back(e["params"].value("level_number", 0));
    }
    EXPECT_EQ(started, (std::vector<int>{1, 2})) << "back on level 1 neither left the level nor ended the game";
    EXPECT_EQ(game.State()["level"], 2);

    // A check that does not hold names its line and what it found.
    const Outcome wrong = game.RunScript("until-level 2\nexpect-pref bernlow_quarrow_level 7\n");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "script line 2: preference \"bernlow_quarrow_level\" is \"2\", not \"7\"\n");
}

// With the settings the game ships, the content server and the probe are folders reached through
// file://; they stand for other machines, so `net off` takes them away: the next level that is not on
// disk holds the game with the need-load popup, reported as offline. The package's levels still open.
TEST(GameScenarios, NetOffTakesTheShippedContentServerAndProbeAway) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    // An install at level 15 that has downloaded nothing: its earlier runs found no content server
    // (an empty folder inside the data folder, where file:// content may come from).
    const fs::path empty = game.DataDir() / "empty-server";
    fs::create_directories(empty);
    std::ofstream(game.SettingsFile(), std::ios::trunc)
        << json{{"webpath", "file://" + empty.string()}, {"echoServer", "http://127.0.0.1:9/probe"}}.dump();
    const Outcome setup = game.Run({"--autoplay", "14"}, 280);
    ASSERT_EQ(setup.status, 0) << Describe(setup);
    ASSERT_EQ(game.State()["level"], 15);
    const fs::path downloads = game.DataDir() / "brenlow_tavelin_dlc" / "bundles" / "scenes";
    ASSERT_FALSE(fs::exists(downloads / "lvl_016_cat"));

    game.UseShippedSettings();
    const Outcome o = game.RunScript(
        "net off\n"
        "until-level 15\n"
        "solve\n"
        "until-visible NextButton\n"
        "tap NextButton\n"
        "until-visible OkButton 30\n"
        "expect-visible NeedLoadLevelPopup\n"
        "until-event check_internet_popup 100\n"
        "expect-level 16\n"
        "tap OkButton   # one more try, still offline\n"
        "until-visible OkButton 30\n"
        "net on         # the download queue fetches the level and the popup lets the game go on\n"
        "until-level 16 60\n"
        "expect-hidden NeedLoadLevelPopup\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    std::vector<json> popups;
    for (const json& e : game.Events()) {
        if (e.value("name", "") == "check_internet_popup") popups.push_back(e);
    }
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]["params"].value("level_number", 0), 16);
    EXPECT_EQ(popups[0]["params"].value("connection", true), false);
    const std::string log = game.Log();
    const std::string server = std::string("file://") + QUARROW_SOURCE_DIR + "/server/StreamingAssets/Android/bundles/scenes/lvl_016_cat";
    // A download asks for the manifest first, so that is what the switched-off network refuses.
    EXPECT_NE(log.find(server + ".manifest; error = Network is switched off"), std::string::npos) << log;
    EXPECT_NE(log.find("jar:file://" + std::string(QUARROW_SOURCE_DIR) + "!/assets/bundles/scenes/lvl_015_"), std::string::npos)
        << "level 15 opened from the package while the network was off";
    EXPECT_TRUE(fs::exists(downloads / "lvl_016_cat")) << "with the network back the level was downloaded";
    EXPECT_EQ(game.State()["level"], 16);
}

// The version the build was made with, from the project version, is what the game prints and stores.
TEST(GameScenarios, VersionIsTheProjectVersionAndTouchesNoData) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.Run({"--version"});
    EXPECT_EQ(o.status, 0) << Describe(o);
    EXPECT_EQ(o.out, std::string("quarrow ") + QUARROW_VERSION + "\n");
    EXPECT_EQ(o.err, "");
    EXPECT_FALSE(fs::exists(game.DataDir() / "prefs.sqlite"));
}

// An install that last ran another version is an update: the cohorts are drawn again (every old
// entry removed, the new ones added) and the running version is stored; the same version draws nothing.
TEST(GameScenarios, AnUpdateDrawsTheCohortsAgainAndStoresTheNewVersion) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const auto groupActions = [&game] {
        std::vector<std::string> actions;
        for (const json& e : game.Events()) {
            if (e.value("name", "") == "ab_group_main") actions.push_back(e["params"].value("action", ""));
        }
        return actions;
    };
    const auto storedVersion = [&game] { return game.State()["preferences"].value("brenlow_quarrow_app_ver", ""); };

    Outcome o = game.RunScript("wait 2\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_EQ(storedVersion(), QUARROW_VERSION);
    const std::vector<std::string> first = groupActions();
    ASSERT_FALSE(first.empty()) << "the shipped configuration opens groups for testing";
    for (const std::string& a : first) EXPECT_EQ(a, "add");

    o = game.RunScript("wait 2\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_TRUE(groupActions().empty()) << "the same version keeps the assignment";

    {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open((game.DataDir() / "prefs.sqlite").string()));
        engine::PlayerPrefs::SetString("brenlow_quarrow_app_ver", "0.0.9");
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Close();
    }
    o = game.RunScript("wait 2\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    std::vector<std::string> expected(first.size(), "remove");
    expected.insert(expected.end(), first.size(), "add");
    EXPECT_EQ(groupActions(), expected);
    EXPECT_EQ(storedVersion(), QUARROW_VERSION);
}

}  // namespace

// The first levels teach by showing: on level 1 the hand traces the route from 0.5 s on with the
// caption under the picture, hides while a finger is down and comes back when it lifts; level 2 has
// the hand without the caption; level 4, no tutorial level, has no hand and its hint prompt comes
// after 0.8 s.
TEST(GameScenarios, TutorialLevelsShowTheHandAndTheCaptionAndLaterLevelsDoNot) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-level 1 60\n"
        "wait 0.5\n"
        "expect-count TutorialHand 1\n"
        "expect-visible TutorInfoText\n"
        "screenshot tutorial_hand\n"
        "down 0.12 0.45     # a finger down away from the dot\n"
        "expect-count TutorialHand 0\n"
        "wait 0.3\n"
        "expect-count TutorialHand 0\n"
        "up\n"
        "expect-count TutorialHand 1\n"
        "wait 1.2\n"
        "expect-hidden HintPanel    # no hint prompt on the first tutorial levels\n"
        "solve\n"
        "until-visible NextButton\n"
        "expect-count TutorialHand 0\n"
        "expect-hidden TutorInfoText\n"
        "tap NextButton\n"
        "until-level 2 60\n"
        "wait 0.5\n"
        "expect-count TutorialHand 1\n"
        "expect-hidden TutorInfoText\n"
        "solve\n"
        "until-visible NextButton\n"
        "tap NextButton\n"
        "until-level 3 60\n"
        "solve\n"
        "until-visible Close    # the rate popup after level 3\n"
        "wait 1\n"
        "tap Close\n"
        "until-visible NextButton\n"
        "tap NextButton\n"
        "until-level 4 60\n"
        "expect-count TutorialHand 0\n"
        "wait 0.5\n"
        "expect-hidden HintPanel\n"
        "until-visible HintPanel 2\n"
        "expect-count TutorialHand 0\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_TRUE(fs::exists(game.OutDir() / "tutorial_hand.png"));
    EXPECT_EQ(Count(game.Log(), "[TutorialGameLevel]"), 0u) << "every tutorial level has its hand";
    const auto wins = LevelFinishes(game.Events());
    ASSERT_EQ(wins.size(), 3u);
    EXPECT_EQ(wins[0]["params"].value("top_wrong_count", -1), 1) << "the finger lifted away from the dot was a wrong try";
}
