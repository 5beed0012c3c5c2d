/*
 * Checks that the render-all flag is off unless given, is accepted before or after other options,
 * and appears in the usage text.
 */
#include "LaunchOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarrow::LaunchOptions;

TEST(LaunchOptionsTest, RenderAllIsAFlagThatGoesWithAnyRunAndIsInTheUsage) {
    const struct {
        std::vector<std::string> args;
        bool renderAll;
    } cases[] = {
        {{"--headless"}, false},
        {{"--headless", "--render-all"}, true},
        {{"--render-all", "--headless", "--frames", "120"}, true},
        {{"--headless", "--render-all", "--script", "s.txt"}, true},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto o = LaunchOptions::Parse(c.args, error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->renderAll, c.renderAll) << c.args.size();
        EXPECT_TRUE(o->headless);
    }
    std::string error;
    // The flag takes no value, so the form with an equals sign is refused as a whole and must
    // explain itself, instead of being read as the plain flag.
    EXPECT_FALSE(LaunchOptions::Parse({"--render-all=1"}, error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_NE(std::string(LaunchOptions::Usage()).find("[--render-all]"), std::string::npos);
}

}  // namespace
