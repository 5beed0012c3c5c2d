/*
 * Checks how a skill figure drives the automatic player, from the command line to single draws.
 * The first test parses the option, the second checks the computed chance of solving a level, and
 * the third checks the random draws that use such a chance. Chances involve no draw and are
 * compared directly, while draws are tested by repeating a seed or by counting many of them.
 */
#include "AutoplaySkill.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LaunchOptions.h"

namespace {

using quarrow::AutoplaySkill;
using quarrow::LaunchOptions;

TEST(AutoplaySkillTest, TheLaunchOptionTakesAChanceAndGoesWithAutoplay) {
    const struct {
        std::vector<std::string> args;
        double skill;  // < 0: refused
    } cases[] = {
        {{"--autoplay", "5", "--autoplay-skill", "0.7"}, 0.7},
        {{"--autoplay-skill", "1", "--autoplay", "5"}, 1.0},
        {{"--autoplay", "5"}, -1},
        {{"--autoplay-skill", "0.7"}, -2},
        {{"--autoplay", "5", "--autoplay-skill", "0"}, -2},
        {{"--autoplay", "5", "--autoplay-skill", "1.5"}, -2},
        {{"--autoplay", "5", "--autoplay-skill", "-0.2"}, -2},
        {{"--autoplay", "5", "--autoplay-skill", "most"}, -2},
        {{"--autoplay", "5", "--autoplay-skill", "0.5x"}, -2},
        {{"--autoplay", "5", "--autoplay-skill"}, -2},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto o = LaunchOptions::Parse(c.args, error);
        // The two negative marks differ: -1 is a run that parses and leaves autoplaySkill at -1
        // because the option was not given, and -2 is a refusal that must come with an error text.
        // The limit of -1.5 lies between them.
        if (c.skill < -1.5) {
            EXPECT_FALSE(o.has_value()) << c.args.back();
            EXPECT_FALSE(error.empty());
        } else {
            ASSERT_TRUE(o.has_value()) << error;
            EXPECT_DOUBLE_EQ(o->autoplaySkill, c.skill);
        }
    }
}

// The chance to solve is the skill for a level of six targets along a 300-unit route, higher for smaller
// levels and lower for bigger ones; a hint on screen leaves a quarter of the misses.
TEST(AutoplaySkillTest, BiggerLevelsAreHarderAndAHintHelps) {
    const AutoplaySkill p(0.6, 1);
    EXPECT_NEAR(p.ChanceToSolve(6, 300, false), 0.6, 1e-12);
    EXPECT_GT(p.ChanceToSolve(1, 50, false), 0.9);
    EXPECT_LT(p.ChanceToSolve(9, 1500, false), 0.4);
    EXPECT_GT(p.ChanceToSolve(9, 1500, false), p.ChanceToSolve(9, 2500, false));
    // With skill 0.6 the miss chance is 0.4; the hint leaves 0.1 of it, so 0.9 is expected.
    EXPECT_NEAR(p.ChanceToSolve(6, 300, true), 1.0 - 0.4 * 0.25, 1e-12);
    EXPECT_GE(AutoplaySkill(0.01, 1).ChanceToSolve(9, 5000, false), 0.02) << "never hopeless";
    EXPECT_DOUBLE_EQ(AutoplaySkill(1.0, 1).ChanceToSolve(9, 5000, false), 1.0);
}

// A seed repeats every draw; another seed draws otherwise. Patience and stopping follow their rules.
TEST(AutoplaySkillTest, DrawsRepeatFromTheSeed) {
    AutoplaySkill a(0.5, 42), b(0.5, 42), c(0.5, 43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const bool sa = a.Solves(6, 300, false), sb = b.Solves(6, 300, false), sc = c.Solves(6, 300, false);
        EXPECT_EQ(sa, sb);
        differs = differs || sa != sc;
        const double ta = a.ThinkSeconds(4), tb = b.ThinkSeconds(4);
        EXPECT_DOUBLE_EQ(ta, tb);
        EXPECT_GE(ta, 0.8 + 4 * 0.3);
        EXPECT_LE(ta, 0.8 + 4 * 0.9);
        // Keeps the third player's sequence in step with the other two, so a difference in Solves
        // comes from the seed and not from a different number of draws.
        c.ThinkSeconds(4);
    }
    EXPECT_TRUE(differs);
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const int patience = AutoplaySkill(0.5, seed).Patience();
        EXPECT_GE(patience, 5);
        EXPECT_LE(patience, 10);
    }
    AutoplaySkill d(0.5, 7);
    int easy = 0, hard = 0;
    for (int i = 0; i < 4000; ++i) {
        easy += d.StopsAfter(0) ? 1 : 0;
        hard += d.StopsAfter(6) ? 1 : 0;
    }
    // The seed is fixed, so these counts repeat. Of 4000 draws, up to 80 stops pass for the easy
    // case and 640 to 880 for the hard one.
    EXPECT_NEAR(easy / 4000.0, 0.01, 0.01);
    EXPECT_NEAR(hard / 4000.0, 0.19, 0.03);
}

}  // namespace
