/*
 * Checks how a target's number is read from its name, through a table of accepted and refused
 * names, and that generated names parse back to their number.
 */
#include "content/levelgen/TargetNameRule.h"

#include <gtest/gtest.h>

namespace {

using levelgen::TargetNameRule;

// The piece after the first underscore counts: "collider_ID3.old" gives 3, as "id" matches in
// either case and the dot ends the number. A value too large for an int gives no number.
TEST(TargetNameRuleTest, ReadsTheNumberFromTheSecondPiece) {
    struct Case {
        const char* Name;
        std::optional<int> Number;
    } cases[] = {
        {"circle_id12", 12},
        {"collider_ID3.old", 3},
        {"circle_id1", 1},
        {"spot_7_extra", 7},
        {"spot_ 42 ", 42},
        {"spot_iidd5", std::nullopt},  // one pass removes one "id", leaving "id5"
        {"spot_idid9", 9},
        {"circle_id-4", -4},
        {"circleid12", std::nullopt},  // no "_"
        {"circle_", std::nullopt},
        {"circle_id", std::nullopt},
        {"circle_idx", std::nullopt},
        {"circle_id1a", std::nullopt},
        {"circle_id99999999999", std::nullopt},
        {"_3", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetNameRule::Parse(c.Name), c.Number) << c.Name;
    }
}

TEST(TargetNameRuleTest, GeneratedNamesReadBack) {
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(TargetNameRule::Parse(TargetNameRule::Make(n)), n);
}

}  // namespace
