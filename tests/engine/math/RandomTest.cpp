/*
 * Checks that a seed fixes the sequence of draws and that Range and Value stay within their
 * bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Random.h"

using engine::Random;

TEST(Random, ASeedRepeatsEveryDrawAndRangesStayInBounds) {
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 50; ++i) out.push_back(Random::Range(0, 99));
        out.push_back(static_cast<int>(Random::Value() * 1000));
        return out;
    };
    Random::SetSeed(42);
    const auto first = draws();
    // Seeding again restarts the sequence; without it the second batch would continue after the
    // first.
    Random::SetSeed(42);
    EXPECT_EQ(draws(), first);
    Random::SetSeed(43);
    EXPECT_NE(draws(), first);
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        const double d = Random::Value();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    // With the ends reversed, the first argument comes back.
    EXPECT_EQ(Random::Range(7, 2), 7);
}
