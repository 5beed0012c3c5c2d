#include <gtest/gtest.h>

#include "ScenarioScript.h"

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
    EXPECT_EQ(c[3].args, (std::vector<std::string>{"[COHORT] Main Added; new name:", "30"}));
    EXPECT_EQ(c[4].args, (std::vector<std::string>{"new Session!!!"}));
    EXPECT_EQ(c[5].args, (std::vector<std::string>{"4", "90"}));
}

TEST(ScenarioScript, BadLinesNameTheirLineAndReason) {
    struct Case {
        const char* text;
        const char* expected;
    };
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
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScenarioScript::Parse(c.text, error).has_value()) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    }
}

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
    for (const char* bad : {"", "s", "-1s", "1w", "1e400"}) EXPECT_FALSE(ScenarioScript::ParseDuration(bad).has_value()) << bad;
}
