/*
 * Checks the level validator and the print that tells whether two levels look alike. Most tests
 * start from a small hand-made level whose lengths can be worked out on paper, change one thing in
 * it and look at the resulting report or comparison. The expected numbers follow from the
 * coordinates, so moving a point in Fixture or Ell means working them out again.
 */
#include "content/levelgen/LevelValidator.h"

#include "content/levelgen/LevelPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using levelgen::HintSpot;
using levelgen::LevelData;
using levelgen::LevelValidator;
using levelgen::Path;
using levelgen::TargetSpot;

// A U-shaped region: arms x 0..100 and 200..300 up to y 300, joined below y 100.
LevelData Fixture() {
    // The hint points lead down the left arm, across the bottom and up the right arm, along the
    // middle of passages 100 wide, and pass over both targets.
    LevelData d;
    d.SceneName = "lvl_001_fixture";
    d.MainColliderCount = 1;
    d.Region = {Path{{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}}};
    d.Targets = {{"circle_id1", {50, 250}, 20}, {"circle_id2", {250, 250}, 20}};
    d.Hints = {{0, {50, 250}}, {1, {50, 50}}, {2, {250, 50}}, {3, {250, 250}}};
    return d;
}

// Looks for the text in the whole list, since one change can cause several faults and their order
// should not matter to a test. An empty list gives false.
bool HasFault(const levelgen::LevelReport& r, const std::string& part) {
    for (const std::string& f : r.Faults) {
        if (f.find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(LevelValidatorTest, TheFixtureIsSound) {
    levelgen::LevelReport r = LevelValidator().Check(Fixture());
    EXPECT_TRUE(r.Faults.empty()) << (r.Faults.empty() ? "" : r.Faults[0]);
    EXPECT_EQ(r.Targets, 2);
    // Three legs of 200 each: down from y 250 to 50, across from x 50 to 250, and up again. The
    // two corners between them are the two turns.
    EXPECT_NEAR(r.RouteLength, 600, 1e-6);
    EXPECT_EQ(r.Turns, 2);
    EXPECT_GT(r.Difficulty, 2.0);
}

TEST(LevelValidatorTest, CatchesEachFault) {
    // Each case breaks a fresh copy of the sound fixture, so a fault comes from that one change.
    // Some numbers are chosen close to a limit: a centre at x 285 is inside the arm, but with
    // radius 20 the circle reaches 305, past the edge at 300; centres 30 apart overlap because the
    // radii add up to 40.
    struct Case {
        const char* What;
        std::function<void(LevelData&)> Break;
        const char* Expect;
    } cases[] = {
        {"route across the notch", [](LevelData& d) { d.Hints = {{0, {50, 250}}, {1, {250, 250}}}; }, "hint route leaves"},
        {"route too close to the edge", [](LevelData& d) { d.Hints[1].Position = {10, 50}; }, "closer than the finger tolerance"},
        {"route misses a target", [](LevelData& d) { d.Hints.pop_back(); }, "does not pass over target circle_id2"},
        {"target outside", [](LevelData& d) { d.Targets[1].Centre = {150, 250}; }, "circle_id2 at (150.0, 250.0) is not inside"},
        {"target over the edge", [](LevelData& d) { d.Targets[1].Centre = {285, 250}; }, "is not inside"},
        {"overlapping targets", [](LevelData& d) { d.Targets[1].Centre = {50, 220}; }, "overlap"},
        {"bad target name", [](LevelData& d) { d.Targets[0].Name = "circle1"; }, "does not yield a target number"},
        {"shared target number", [](LevelData& d) { d.Targets[1].Name = "spot_id1"; }, "share the number 1"},
        {"duplicate hint ids", [](LevelData& d) { d.Hints[2].Id = 1; }, "hint point id 1 is used twice"},
        {"unsafe scene name", [](LevelData& d) { d.SceneName = "../lvl 1"; }, "not a safe file name"},
        {"tutorial without hints", [](LevelData& d) { d.Tutorial = true; d.Hints.clear(); }, "tutorial level without hint points"},
        {"no region", [](LevelData& d) { d.MainColliderCount = 0; d.Region.clear(); }, "exactly one allowed region"},
        {"two regions", [](LevelData& d) { d.MainColliderCount = 2; }, "found 2"},
        {"too many targets", [](LevelData& d) { d.Targets.resize(10, d.Targets[0]); }, "has 10 targets"},
    };
    for (const Case& c : cases) {
        LevelData d = Fixture();
        c.Break(d);
        levelgen::LevelReport r = LevelValidator().Check(d);
        EXPECT_TRUE(HasFault(r, c.Expect)) << c.What << ": " << (r.Faults.empty() ? "no fault" : r.Faults[0]);
    }
}

TEST(LevelValidatorTest, ToleranceDecidesWhatIsTooClose) {
    LevelData d = Fixture();
    // The hint point is now 15 units from the left edge at x 0, between the two tolerances tried:
    // too close for 18, far enough for 10.
    d.Hints[1].Position = {15, 50};
    EXPECT_FALSE(LevelValidator(18).Check(d).Faults.empty());
    EXPECT_TRUE(LevelValidator(10).Check(d).Faults.empty());
}

TEST(LevelValidatorTest, SceneNamesAreSafeAndUniqueIgnoringCase) {
    EXPECT_TRUE(LevelValidator::SafeSceneName("lvl_001_star-2"));
    for (const char* bad : {"", "a b", "a/b", "..", "lvl.1", "niño"}) EXPECT_FALSE(LevelValidator::SafeSceneName(bad)) << bad;
    EXPECT_TRUE(LevelValidator::CheckSet({"a", "b", "c"}).empty());
    // The clash gives one fault for the pair, not one for each name, and its text names the later
    // spelling.
    auto faults = LevelValidator::CheckSet({"lvl_1", "lvl_2", "LVL_1"});
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("LVL_1"), std::string::npos);
}

}  // namespace

namespace {

// The route of the U runs 600 units to join targets 200 apart, always through passages 100 wide; narrowing one
// arm to 60 narrows the passage the route needs.
TEST(LevelValidatorTest, MeasuresTheDetourAndTheNarrowestPassage) {
    levelgen::LevelReport r = LevelValidator().Check(Fixture());
    EXPECT_NEAR(r.StraightLength, 200, 1e-6);
    EXPECT_NEAR(r.DetourRatio, 3.0, 1e-6);
    EXPECT_NEAR(r.Passage, 100, 1e-6);

    // The left arm is now 60 wide, so its target and hint points move to the middle at x 30. Left
    // at x 50, the target with radius 20 would reach x 70 and stick out of the arm.
    LevelData narrow = Fixture();
    narrow.Region = {Path{{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {60, 100}, {60, 300}, {0, 300}}};
    narrow.Targets[0].Centre = {30, 250};
    narrow.Hints = {{0, {30, 250}}, {1, {30, 50}}, {2, {250, 50}}, {3, {250, 250}}};
    r = LevelValidator().Check(narrow);
    EXPECT_TRUE(r.Faults.empty()) << (r.Faults.empty() ? "" : r.Faults[0]);
    EXPECT_NEAR(r.Passage, 60, 1e-6);

    // A route that runs straight from target to target takes no detour.
    LevelData straight = Fixture();
    // Both targets now lie in the left arm, 100 apart, and the route between them is also 100
    // long, which gives the ratio 1.
    straight.Targets = {{"circle_id1", {50, 250}, 20}, {"circle_id2", {50, 150}, 20}};
    straight.Hints = {{0, {50, 250}}, {1, {50, 150}}};
    r = LevelValidator().Check(straight);
    EXPECT_NEAR(r.DetourRatio, 1.0, 1e-6);
}

// An L: its mirror image is another shape, which the print compares as drawn and mirrored.
LevelData Ell() {
    LevelData d;
    d.SceneName = "lvl_101_ell";
    d.MainColliderCount = 1;
    d.Region = {Path{{40, 40}, {300, 40}, {300, 140}, {140, 140}, {140, 470}, {40, 470}}};
    d.Targets = {{"circle_id1", {90, 420}, 20}, {"circle_id2", {250, 90}, 20}};
    return d;
}

TEST(LevelPrintTest, ShapesAndTargetsAreComparedAsDrawnAndMirrored) {
    using levelgen::LevelPrint;
    const LevelPrint a = LevelPrint::Of(Ell());
    EXPECT_GT(a.CellCount(), 0);
    EXPECT_DOUBLE_EQ(a.ShapeOverlap(a), 1.0);
    EXPECT_DOUBLE_EQ(a.TargetDistance(a), 0.0);
    EXPECT_TRUE(a.Alike(a));

    LevelData mirrored = Ell();
    // x is mirrored about 256, and the print has to mirror about the same axis for the overlap
    // below to come out high. The flip also reverses the direction in which the outline runs,
    // which must not change the print.
    for (auto& p : mirrored.Region[0]) p.x = 512 - p.x;
    for (auto& t : mirrored.Targets) t.Centre.x = 512 - t.Centre.x;
    const LevelPrint m = LevelPrint::Of(mirrored);
    // Only the feet of the two shapes meet, between x 212 and 300, a small part of either area.
    EXPECT_LT(a.ShapeOverlap(m), 0.3) << "an L and its mirror image hardly overlap";
    EXPECT_GT(a.ShapeOverlap(m, true), 0.9) << "cells along the edges may fall either way";
    EXPECT_TRUE(a.Alike(m)) << "a mirrored copy is the same level to a player";

    LevelData moved = Ell();
    // The shape is unchanged and one target moves by 1.2 times the limit, so the targets alone
    // must set the levels apart. The other target stays put: an average over both would be only
    // 0.6 of the limit.
    moved.Targets[1].Centre = {250, 90 + 1.2 * LevelPrint::SameTargets};
    EXPECT_FALSE(a.Alike(LevelPrint::Of(moved)));
    LevelData more = Ell();
    more.Targets.push_back({"circle_id3", {90, 250}, 20});
    // Levels with different numbers of targets can't be paired up, so their distance is infinite
    // and no limit can accept it.
    EXPECT_TRUE(std::isinf(a.TargetDistance(LevelPrint::Of(more))));
    EXPECT_FALSE(a.Alike(LevelPrint::Of(more)));
    LevelData thinner = Ell();
    // This thinner L lies wholly inside the first one and covers 32000 of its 59000 square units,
    // about 0.54, which has to stay below the limit for the same shape.
    thinner.Region = {Path{{40, 40}, {300, 40}, {300, 90}, {90, 90}, {90, 470}, {40, 470}}};
    EXPECT_LT(a.ShapeOverlap(LevelPrint::Of(thinner)), LevelPrint::SameShape);
}

}  // namespace
