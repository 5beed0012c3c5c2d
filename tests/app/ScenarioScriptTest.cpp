/*
 * Checks how a scenario script text becomes a list of bound commands. Parse gives either a whole
 * script or an empty optional with the reason in its error argument, so the tests for good scripts
 * assert the result before they read Commands(), and the test for bad lines reads only the error.
 * The later tests go past parsing to the verb table, comparing its rows with the README and with
 * what Find returns. A change to a verb therefore usually touches the table, the parse cases and
 * the README together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "ScenarioScript.h"
#include "ScenarioVerbs.h"
#include "ScriptArgs.h"

using quarrow::ScenarioScript;

TEST(ScenarioScript, ParsesEveryCommandFormAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto script = ScenarioScript::Parse(
        "# fresh install\n"
        "\n"
        "wait 1.5s   # half-way\n"
        "frames 3\n"
        "until-event level_finish 20\n"
        "until-log [COHORT] Main Added; new name: 30\n"
        "until-log new Session!!!\n"
        "until-level 4 90\n"
        "tap NextButton\n"
        "down 0.5 0.25\nmove 0.6 0.3\nup\n"
        "solve\nmiss\nfocus lose\nfocus gain\npause\nresume\n"
        "clock +30m\nrestart\nnet off\nnet on\nscreenshot level_1.png\nexpect-level 2\nad watch\n",
        error);
    ASSERT_TRUE(script.has_value()) << error;
    const auto& c = script->Commands();
    ASSERT_EQ(c.size(), 23u);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[0].verb, "wait");
    // The text of until-log may hold blanks, a semicolon and a colon, so it can't be split word by
    // word. Only a last word that reads as a number is taken off as the time limit: here 30 is
    // split off and the rest stays one argument.
    EXPECT_EQ(c[3].args, (std::vector<std::string>{"[COHORT] Main Added; new name:", "30"}));
    // The last word is no number, so it stays part of the text and the command has a single
    // argument.
    EXPECT_EQ(c[4].args, (std::vector<std::string>{"new Session!!!"}));
    EXPECT_EQ(c[5].args, (std::vector<std::string>{"4", "90"}));
    // A command without a run function would parse well and then fail only when the scenario is
    // played, so the binding is checked here for the whole list.
    for (const auto& cmd : c) EXPECT_TRUE(cmd.run) << cmd.verb << ": every line is bound to its run";
}

// These verbs differ in how they split their line: some take single words, while expect-pref and
// type take one word and then the rest of the line as a single value.
TEST(ScenarioScript, ParsesTheVerbsThatLookAtTheScreenPreferencesKeysAndText) {
    std::string error;
    auto script = ScenarioScript::Parse(
        "until-visible NextButton\n"
        "until-visible GetButton 20\n"
        "expect-visible OkButton\n"
        "expect-hidden NeedLoadLevelPopup\n"
        "expect-count HintPoint 4\n"
        "expect-pref brenlow_sounds_on 1\n"
        "expect-pref brenlow_player_name  Ann  Lee \n"
        "expect-pref savedata_gdpr_accepted absent\n"
        "until-event appmetrica:level_start\n"
        "until-event mediation:loaded 10\n"
        "until-event level_finish 5\n"
        "key down Escape\nkey up 7\nkey down q\nkey up Backspace\n"
        "back\n"
        "type InputField 12  and more\n",
        error);
    ASSERT_TRUE(script.has_value()) << error;
    const auto& c = script->Commands();
    ASSERT_EQ(c.size(), 17u);
    EXPECT_EQ(c[1].args, (std::vector<std::string>{"GetButton", "20"}));
    // The blanks around the value are dropped, the two before Ann and the one after Lee, but the
    // two between the words are kept.
    EXPECT_EQ(c[6].args, (std::vector<std::string>{"brenlow_player_name", "Ann  Lee"})) << "a value keeps its inner blanks";
    // The sink stays joined to the event name in one argument, so a script may name an event with
    // or without its sink.
    EXPECT_EQ(c[8].args, (std::vector<std::string>{"appmetrica:level_start"}));
    EXPECT_EQ(c[15].verb, "back");
    EXPECT_TRUE(c[15].args.empty());
    // The text starts with a number, yet 12 is not read as a time limit or as an argument of its
    // own: whatever follows the object name is text to type.
    EXPECT_EQ(c[16].args, (std::vector<std::string>{"InputField", "12  and more"}));
}

TEST(ScenarioScript, BadLinesNameTheirLineAndReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A wrong count is reported ahead of a wrong kind: "until-event a b c" is refused for having
    // three arguments, although b is no number of seconds either. Keep that order when changing
    // the parser, since these messages depend on it.
    const Case cases[] = {
        {"wait 1s\njump 3\n", "script line 2: unknown command \"jump\""},
        {"wait soon\n", "script line 1: wait: \"soon\" is not a duration"},
        {"frames 2.5\n", "script line 1: frames: \"2.5\" is not a whole number"},
        {"down 1.5 0\n", "script line 1: down: \"1.5\" is not a screen fraction 0..1"},
        {"focus away\n", "script line 1: focus: \"away\" is not lose or gain"},
        {"clock 30m\n", "script line 1: clock: \"30m\" is not a forward move"},
        {"clock +-5h\n", "script line 1: clock"},
        {"screenshot ../etc/passwd\n", "script line 1: screenshot: \"../etc/passwd\" is not a plain file name"},
        {"until-level 0\n", "script line 1: until-level: \"0\" is not a level number"},
        {"tap\n", "script line 1: tap takes 1 argument(s)"},
        {"up now\n", "script line 1: up takes 0 argument(s)"},
        // Every verb's bad forms: the count of its arguments, then each argument by its kind.
        {"wait\n", "script line 1: wait takes 1 argument(s)"},
        {"wait -2s\n", "script line 1: wait: \"-2s\" is not a duration"},
        {"frames\n", "script line 1: frames takes 1 argument(s)"},
        {"frames -1\n", "script line 1: frames: \"-1\" is not a whole number"},
        {"frames 1e12\n", "script line 1: frames: \"1e12\" is not a whole number"},
        {"until-event\n", "script line 1: until-event takes 1 to 2 argument(s)"},
        {"until-event a b c\n", "script line 1: until-event takes 1 to 2 argument(s)"},
        {"until-event level_start soon\n", "script line 1: until-event: \"soon\" is not a number of seconds"},
        {"until-event metrics:level_start\n", "script line 1: until-event: \"metrics:level_start\" is not NAME or SINK:NAME"},
        {"until-event mediation:\n", "script line 1: until-event: \"mediation:\" is not NAME or SINK:NAME"},
        {"until-log\n", "script line 1: until-log takes 1 to 2 argument(s)"},
        {"until-log done -5\n", "script line 1: until-log: \"-5\" is not a number of seconds"},
        {"until-level\n", "script line 1: until-level takes 1 to 2 argument(s)"},
        {"until-level 3 later\n", "script line 1: until-level: \"later\" is not a number of seconds"},
        {"until-level 2.5\n", "script line 1: until-level: \"2.5\" is not a level number"},
        {"until-visible\n", "script line 1: until-visible takes 1 to 2 argument(s)"},
        {"until-visible NextButton soon\n", "script line 1: until-visible: \"soon\" is not a number of seconds"},
        {"until-visible NextButton 5 6\n", "script line 1: until-visible takes 1 to 2 argument(s)"},
        {"tap A B\n", "script line 1: tap takes 1 argument(s)"},
        {"down 0.5\n", "script line 1: down takes 2 argument(s)"},
        {"down 0.5 -0.1\n", "script line 1: down: \"-0.1\" is not a screen fraction 0..1"},
        {"move x 0.5\n", "script line 1: move: \"x\" is not a screen fraction 0..1"},
        {"solve now\n", "script line 1: solve takes 0 argument(s)"},
        {"miss 2\n", "script line 1: miss takes 0 argument(s)"},
        {"key down\n", "script line 1: key takes 2 argument(s)"},
        {"key press Space\n", "script line 1: key: \"press\" is not down or up"},
        {"key down Tab\n", "script line 1: key: \"Tab\" is not a key (Escape, Space, Return, Backspace, 0-9, a-z)"},
        {"key up 10\n", "script line 1: key: \"10\" is not a key"},
        {"back twice\n", "script line 1: back takes 0 argument(s)"},
        {"type InputField\n", "script line 1: type takes 2 argument(s)"},
        {"type\n", "script line 1: type takes 2 argument(s)"},
        {"focus\n", "script line 1: focus takes 1 argument(s)"},
        {"pause 1\n", "script line 1: pause takes 0 argument(s)"},
        {"resume 1\n", "script line 1: resume takes 0 argument(s)"},
        {"clock\n", "script line 1: clock takes 1 argument(s)"},
        {"clock +\n", "script line 1: clock: \"+\" is not a forward move like +90s, +30m, +24h, +7d"},
        {"restart now\n", "script line 1: restart takes 0 argument(s)"},
        {"net\n", "script line 1: net takes 1 argument(s)"},
        {"net down\n", "script line 1: net: \"down\" is not off or on"},
        {"screenshot\n", "script line 1: screenshot takes 1 argument(s)"},
        {"screenshot .hidden\n", "script line 1: screenshot: \".hidden\" is not a plain file name"},
        {"expect-level\n", "script line 1: expect-level takes 1 argument(s)"},
        {"expect-level one\n", "script line 1: expect-level: \"one\" is not a whole number"},
        {"expect-visible\n", "script line 1: expect-visible takes 1 argument(s)"},
        {"expect-visible A B\n", "script line 1: expect-visible takes 1 argument(s)"},
        {"expect-hidden\n", "script line 1: expect-hidden takes 1 argument(s)"},
        {"expect-count HintPoint\n", "script line 1: expect-count takes 2 argument(s)"},
        {"expect-count HintPoint many\n", "script line 1: expect-count: \"many\" is not a whole number"},
        {"expect-count HintPoint -1\n", "script line 1: expect-count: \"-1\" is not a whole number"},
        {"expect-pref\n", "script line 1: expect-pref takes 2 argument(s)"},
        {"expect-pref brenlow_sounds_on\n", "script line 1: expect-pref takes 2 argument(s)"},
        {"ad\n", "script line 1: ad takes 1 argument(s)"},
        {"ad skip\n", "script line 1: ad: \"skip\" is not watch, cancel, click or fail"},
        {"# the line counts comments and blanks\n\nwait 1\nkey down Space # fine\nkey up\n", "script line 5: key takes 2 argument(s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioScript::Parse(c.text, error).has_value()) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. A case may leave out the tail of a long message, as the one for "key up 10" does
        // with the list of keys.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    }
}

// A number without a unit counts as seconds, and zero is a valid duration. The units multiply up
// to seconds, so 7d is 7 * 24 * 3600 = 604800.
TEST(ScenarioScript, DurationsInEveryUnit) {
    struct Case {
        const char* text;
        double seconds;
    };
    const Case cases[] = {{"90s", 90}, {"30m", 1800}, {"24h", 86400}, {"7d", 604800}, {"2.5", 2.5}, {"0s", 0}};
    for (const Case& c : cases) {
        auto v = ScenarioScript::ParseDuration(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.seconds) << c.text;
    }
    // A unit without a number, a negative value and an unknown unit are refused. So is 1e400,
    // which is beyond the range of a double and would otherwise turn into infinity.
    for (const char* bad : {"", "s", "-1s", "1w", "1e400"}) EXPECT_FALSE(ScenarioScript::ParseDuration(bad).has_value()) << bad;
}

TEST(ScenarioScript, EveryVerbOfTheTableIsDocumentedInTheReadme) {
    std::ifstream in(std::string(QUARROW_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in) << "README.md";
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    // The scenario verbs are listed in the headless section, each as `verb ...`.
    const std::size_t section = readme.find("## Running headless");
    ASSERT_NE(section, std::string::npos);
    // The section ends at the next heading of the same level; a "###" heading does not end it,
    // because the blank must follow the second #. If no such heading follows, find gives npos and
    // substr cuts the oversized length at the end of the text.
    const std::string headless = readme.substr(section, readme.find("\n## ", section + 1) - section);
    // With an empty table the loop below would check nothing and the test would pass.
    ASSERT_FALSE(quarrow::ScenarioVerbs::Table().empty());
    for (const quarrow::ScenarioVerb& row : quarrow::ScenarioVerbs::Table()) {
        // The verb must come right after a backtick and be followed by a blank or the closing
        // backtick, so a longer word that merely starts with "net" does not count as documentation
        // for net.
        const std::regex documented("`" + row.verb + "[ `]");
        EXPECT_TRUE(std::regex_search(headless, documented)) << "README's headless section does not list `" << row.verb << "`";
    }
    for (const std::string& sink : quarrow::ScriptArgs::EventName::Sinks())
        EXPECT_NE(headless.find("`" + sink + "`"), std::string::npos) << "README does not name the sink " << sink;
}

TEST(ScenarioScript, EachVerbHasOneRowAndTheArgumentCountsItsKindsAllow) {
    std::set<std::string> seen;
    for (const quarrow::ScenarioVerb& row : quarrow::ScenarioVerbs::Table()) {
        // insert reports false in second when the name is already in the set, which is how a
        // repeated row shows up.
        EXPECT_TRUE(seen.insert(row.verb).second) << row.verb << " has two rows";
        EXPECT_LE(row.minArgs, row.maxArgs) << row.verb;
        EXPECT_TRUE(row.bind) << row.verb;
        // The addresses are compared, not the contents, so Table() and Find must work on the same
        // stored rows; a table built anew on each call would fail here.
        EXPECT_EQ(quarrow::ScenarioVerbs::Find(row.verb), &row);
    }
    EXPECT_EQ(quarrow::ScenarioVerbs::Find("jump"), nullptr);
}
