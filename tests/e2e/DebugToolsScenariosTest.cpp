// The frame-rate counter and the tools of development builds, through the built game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameInstall.h"

namespace {

using namespace quarrow::e2e;

std::vector<json> Named(const std::vector<json>& events, const std::string& name) {
    std::vector<json> out;
    for (const json& e : events)
        if (e.is_object() && e.value("call", "") == "event" && e.value("name", "") == name) out.push_back(e);
    return out;
}

// Ten seconds of play, then the focus goes: the session report carries the counter's average, and
// headless frames of 1/60 s measure 60, in the bucket that holds 60 (the sink sends its batch later).
TEST(DebugToolsScenarios, FocusLossReportsTheCountersSessionFrameRate) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("until-level 1 60\nwait 10\nfocus lose\nwait 1\nfocus gain\nuntil-event appmetrica:session 120\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const std::vector<json> sessions = Named(game.Events(), "session");
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["params"].value("fps", -1), 60) << sessions[0].dump();
    EXPECT_EQ(sessions[0]["params"].value("fps_group", ""), "50_-_60_fps") << sessions[0].dump();
    const std::string log = game.Log();
    EXPECT_NE(log.find("[Session FPS] 60"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(game.DataDir() / "output.log")) << "no log file outside development builds";
}

// Runs `script` with --dev (a development build).
Outcome RunDev(const GameInstall& game, const std::string& script) {
    const fs::path file = game.DataDir().parent_path() / "dev-scenario.txt";
    std::ofstream(file) << script;
    return game.Run({"--dev", "--script", file.string()});
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A development build shows the debug panel's opener; its level entry starts with the level being
// played; typing "abc" and jumping changes nothing (one line says why); typing 7 and jumping plays
// level 7; the log of the process is in output.log in the data folder.
TEST(DebugToolsScenarios, DevelopmentBuildJumpsToTheTypedLevel) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = RunDev(game,
                             "until-level 1 60\n"
                             "expect-visible DebugBtn\n"
                             "expect-hidden InputField\n"
                             "tap DebugBtn\n"
                             "until-visible InputField 5\n"
                             "type InputField abc\n"
                             "screenshot debug_panel\n"
                             "tap RestartBtn\n"
                             "wait 2\n"
                             "expect-level 1\n"
                             "expect-visible RestartBtn\n"
                             "type InputField 7\n"
                             "tap RestartBtn\n"
                             "until-level 7 60\n"
                             "expect-hidden InputField\n"
                             "expect-visible DebugBtn\n"
                             "wait 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const std::string log = game.Log();
    EXPECT_EQ(Count(log, "[DebugPanel] the level entry \"abc\" is not a whole number; nothing changes"), 1u) << log;
    EXPECT_EQ(Count(log, "[DebugPanel] jump to level 7"), 1u) << log;
    const json state = game.State();
    EXPECT_EQ(state["level"], 7);
    EXPECT_EQ(state["preferences"].value("bernlow_quarrow_level", ""), "7");
    // The level that was ended for the jump was not solved.
    for (const json& e : LevelFinishes(game.Events())) EXPECT_NE(e["params"].value("result", ""), "win") << e.dump();

    const std::string file = ReadText(game.DataDir() / "output.log");
    EXPECT_NE(file.find("new Session!!! SessionCounts:0\n"), std::string::npos) << "the log from the first frames on";
    EXPECT_NE(file.find("[DebugPanel] jump to level 7\n"), std::string::npos);
    EXPECT_LT(file.find("[DebugPanel] the level entry"), file.find("[DebugPanel] jump to level 7")) << "in order";
    EXPECT_TRUE(fs::exists(game.OutDir() / "debug_panel.png"));
}

// Without --dev there is no debug panel at all: nothing to tap and nothing that takes text.
TEST(DebugToolsScenarios, WithoutDevelopmentBuildThereIsNoPanel) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome shown = game.RunScript("until-level 1 60\nexpect-count DebugBtn 0\nexpect-count InputField 0\nexpect-count AnimatedCursor 0\n");
    EXPECT_EQ(shown.status, 0) << Describe(shown);
    const Outcome typed = game.RunScript("until-level 1 60\ntype InputField 7\n");
    EXPECT_EQ(typed.status, 1) << Describe(typed);
    EXPECT_NE(typed.err.find("no active object named \"InputField\" takes text"), std::string::npos) << typed.err;
}

}  // namespace
