// Hints and reminders through the built game, headless: the hint button's markers and its rewarded
// video, the free hint of the day across a restart, and the week of reminders planned each time the
// game goes to the background, as the notification stand-in records them under the sink notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameInstall.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/DateTime.h"

namespace {

using namespace quarrow::e2e;

// Level 4 ("lvl_004_house") has ten hint points.
constexpr int kLevelFourPoints = 10;

// A player at level 4 holding `hints` hints (the saved game of an earlier session).
bool SaveGameAt(const GameInstall& game, int level, int hints) {
    fs::create_directories(game.DataDir());
    if (!engine::PlayerPrefs::Open((game.DataDir() / "prefs.sqlite").string())) return false;
    engine::PlayerPrefs::SetInt("bernlow_quarrow_level", level);
    engine::PlayerPrefs::SetInt("brenlow_quarrow_booster_hint_new", hints);
    const bool saved = engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    return saved;
}

std::int64_t UtcTicks(const std::string& iso) {
    const auto t = engine::DateTime::ParseIso8601(iso);
    return t ? t->Ticks() : -1;
}

// Three hints show the markers each time and leave none; the fourth tap offers a video, and the one
// watched shows the markers again without spending; the level reports four hints found.
TEST(HintsScenarios, ThreeHintsOnLevelFourThenAWatchedVideoPaysForTheFourth) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(SaveGameAt(game, 4, 3));
    const std::string count = "expect-count HintPoint " + std::to_string(kLevelFourPoints) + "\n";
    std::string script = "until-level 4 90\nwait 2\n";
    for (int i = 0; i < 3; ++i) script += "until-visible HintButton 30\ntap HintButton\nwait 1.5\n" + count;
    script +=
        "expect-pref brenlow_quarrow_booster_hint_new 3   # spent hints are saved with the level\n"
        "until-visible HintButton 30\n"
        "tap HintButton\n"
        "ad watch\n"
        "wait 2.5\n" +
        count +
        "solve\n"
        "until-visible NextButton 30\n"
        "wait 1\n";
    const Outcome o = game.RunScriptWithSdk(script, {{"mediation", {{"fill", true}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto finishes = LevelFinishes(game.Events());
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(finishes.back()["params"].value("level_number", 0), 4);
    EXPECT_EQ(finishes.back()["params"].value("hints_find", -1), 4);
    EXPECT_EQ(game.State()["hints"], 0) << "the video paid for the fourth hint; the count stays 0";
    bool rewarded = false;
    for (const json& e : SinkLines(game.Events(), "mediation"))
        if (e.value("call", "") == "show" && e["params"].value("format", "") == "rewarded") rewarded = true;
    EXPECT_TRUE(rewarded) << "the fourth hint came from a rewarded video";
}

// With no video to be had the fourth tap gives nothing: the button waits, then comes back as it was.
TEST(HintsScenarios, WithoutFillTheVideoHintGivesNothing) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(SaveGameAt(game, 4, 0));
    const Outcome o = game.RunScriptWithSdk(
        "until-level 4 90\nwait 2\ntap HintButton\nwait 1\nexpect-visible Spinner   # the button waits, locked\n"
        "expect-hidden Face\nuntil-visible HintButton 10\nexpect-hidden Spinner\nexpect-visible VideoBadge\n"
        "expect-count HintPoint 0\nsolve\nuntil-visible NextButton 30\nwait 1\n",
        {{"mediation", {{"fill", false}}}});
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto finishes = LevelFinishes(game.Events());
    ASSERT_FALSE(finishes.empty());
    EXPECT_EQ(finishes.back()["params"].value("hints_find", -1), 0);
}

// The free hint of the day, taken and then the game restarted before any level is solved: still there.
TEST(HintsScenarios, TheDailyHintTakenIsStillThereAfterARestart) {
    for (const bool freshInstall : {false, true}) {
        SCOPED_TRACE(freshInstall ? "fresh install" : "saved game at level 4");
        GameInstall game;
        ASSERT_TRUE(game.Ready());
        if (!freshInstall) {
            ASSERT_TRUE(SaveGameAt(game, 4, 2));
        }
        const std::string level = freshInstall ? "1" : "4";
        const Outcome o = game.RunScript("until-level " + level +
                                         " 90\n"
                                         "expect-hidden GetButton\n"
                                         "focus lose\n"
                                         "clock +24h\n"
                                         "focus gain\n"
                                         "until-visible GetButton 10\n"
                                         "wait 1   # the popup has popped in\n"
                                         "tap GetButton\n"
                                         "until-level " + level + " 10\n"
                                         "wait 2\n"
                                         "restart\n"
                                         "until-level " +
                                         level + " 90\nwait 1\n");
        ASSERT_EQ(o.status, 0) << Describe(o);
        const std::string log = game.Log();
        const std::string given = "[DailyHintManager] free hint given; hints: ";
        const std::size_t at = log.find(given);
        ASSERT_NE(at, std::string::npos) << log;
        const int after = std::stoi(log.substr(at + given.size()));
        if (!freshInstall) {
            EXPECT_EQ(after, 3);
        }
        EXPECT_EQ(game.State()["hints"], after) << "the restart kept the free hint";
        EXPECT_EQ(log.find(given, at + 1), std::string::npos) << "one free hint, not a second after the restart";
    }
}

// A day later the game offers the free hint on start; with the switch on the first start stores the date.
TEST(HintsScenarios, TheFirstStartStoresTheDateOfTheDailyRule) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("until-level 1 90\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const json prefs = game.State()["preferences"];
    ASSERT_TRUE(prefs.contains("savedata_dailyhint_get_hint_date")) << prefs.dump();
}

// Leaving at 19:55: the week is planned after one cancel_all, nothing within ten minutes is sent, every
// time is saved; leaving again yields the same times; eight days later a fresh week; the daily-hint
// reminder of each leave comes after its cancel_all; a reminder whose time passes while the game runs fires.
TEST(HintsScenarios, TheWeekOfRemindersIsPlannedOnEachLeave) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.Run({"--tz-offset", "0", "--script", [&] {
                                    const fs::path f = game.OutDir().parent_path() / "week.txt";
                                    std::ofstream(f) << "until-level 1 90\n"
                                                        "focus lose\nwait 1\nfocus gain\nwait 1\n"
                                                        "focus lose\nwait 1\nfocus gain\nwait 1\n"
                                                        "clock +8d\n"
                                                        "focus lose\nwait 1\n"
                                                        "clock +17h\nwait 1\n";
                                    return f.string();
                                }()},
                               240, "2026-05-05T19:55:00Z");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto calls = SinkLines(game.Events(), "notifications");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().value("call", ""), "register_channel");
    EXPECT_EQ(calls.front()["params"].value("id", ""), "brenlow_channel_0");

    // The leaves: each starts with a cancel_all that follows a focus loss (the start-up's and the
    // returns' cancels come in between).
    struct Leave {
        double t = 0;
        std::vector<std::string> weekFires;  // the week's sends, by local fire time
        std::vector<std::string> reminders;  // the daily-hint reminder's
    };
    std::vector<Leave> leaves;
    const std::vector<json> all = game.Events();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const json& c = calls[i];
        const std::string call = c.value("call", "");
        if (call == "cancel_all") {
            leaves.push_back({c["t"].get<double>(), {}, {}});
        } else if (call == "send" && !leaves.empty()) {
            const std::string id = c["params"].value("id", "");
            EXPECT_TRUE(c["params"].value("accepted", false));
            // Local and UTC fire times agree at offset 0; none lies within ten minutes of the send.
            EXPECT_EQ(UtcTicks(c["params"].value("fire_local", "") + "Z"), UtcTicks(c["params"].value("fire_utc", "")));
            (id.rfind("custom_", 0) == 0 ? leaves.back().reminders : leaves.back().weekFires)
                .push_back(c["params"].value("fire_local", ""));
        }
    }
    // Keep only the cancels followed by sends (the leaves).
    std::erase_if(leaves, [](const Leave& l) { return l.weekFires.empty() && l.reminders.empty(); });
    ASSERT_EQ(leaves.size(), 3u);

    const std::vector<std::string> firstWeek = {"2026-05-06T12:30:00", "2026-05-06T20:00:00", "2026-05-07T19:00:00",
                                                "2026-05-08T13:00:00", "2026-05-09T20:00:00", "2026-05-10T11:00:00",
                                                "2026-05-11T18:30:00"};
    EXPECT_EQ(leaves[0].weekFires, firstWeek) << "today's 20:00 is five minutes ahead: saved, not sent";
    EXPECT_EQ(leaves[1].weekFires, firstWeek) << "leaving again keeps the saved times";
    const std::vector<std::string> freshWeek = {"2026-05-14T12:30:00", "2026-05-14T20:00:00", "2026-05-15T19:00:00",
                                                "2026-05-16T13:00:00", "2026-05-17T20:00:00", "2026-05-18T11:00:00",
                                                "2026-05-19T18:30:00"};
    EXPECT_EQ(leaves[2].weekFires, freshWeek) << "eight days on every saved time has passed: a week from the new day";
    // The daily hint is due a day after the first check: a reminder on the first two leaves, none once due.
    EXPECT_EQ(leaves[0].reminders.size(), 1u);
    EXPECT_EQ(leaves[1].reminders, leaves[0].reminders);
    EXPECT_TRUE(leaves[2].reminders.empty());

    // The stored list holds all eight times of the fresh week, today's 20:00 first.
    const json prefs = game.State()["preferences"];
    const json saved = json::parse(prefs.value("savedata_scheduled_dates", "{}"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << prefs.dump();
    ASSERT_EQ(saved["SavedNotifiesList"].size(), 8u) << saved.dump();
    EXPECT_EQ(saved["SavedNotifiesList"][0]["Ticks"].get<std::int64_t>(), UtcTicks("2026-05-13T20:00:00Z"));
    EXPECT_EQ(saved["SavedNotifiesList"][0]["Day"], 0);
    EXPECT_EQ(prefs.value("brenlow_vellit_last_unfocused_date", ""), "2026;5;13;19;55");

    // 17 hours after the last leave the 12:30 of the next day has passed while the game was away.
    std::vector<std::string> fired;
    for (const json& c : calls)
        if (c.value("call", "") == "fired") fired.push_back(c["params"].value("fire_local", ""));
    EXPECT_EQ(fired, (std::vector<std::string>{"2026-05-14T12:30:00"}));
}

}  // namespace
