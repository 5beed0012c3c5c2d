/*
 * Plans routes through sets of points inside a polygon and checks their length, visiting order and
 * success flag. Hint sampling is tested separately, on a stroke given by hand.
 */
#include "content/levelgen/RoutePlanner.h"

#include <gtest/gtest.h>

namespace {

using levelgen::Polygon;
using levelgen::Route;
using levelgen::RoutePlanner;
using levelgen::Vec2;

TEST(RoutePlannerTest, GoesAroundAWallInsideTheArea) {
    Polygon u = Polygon::Rect(0, 0, 300, 300).Difference(Polygon::Rect(100, 100, 200, 300));
    RoutePlanner planner(u);
    Route r = planner.Plan({{50, 250}, {250, 250}});
    ASSERT_TRUE(r.Ok);
    EXPECT_GT(r.Length, 200.0 + 1.0);  // longer than the straight line across the notch
    // The area is grown slightly so that segments touching the notch's corners still count as
    // inside after rounding.
    for (size_t i = 0; i + 1 < r.Points.size(); ++i) EXPECT_TRUE(u.Offset(0.1).SegmentInside(r.Points[i], r.Points[i + 1]));
    EXPECT_NEAR(levelgen::PolylineLength(r.Points), r.Length, 1e-6);
}

TEST(RoutePlannerTest, ChoosesTheBestOrderWithAFreeStart) {
    RoutePlanner planner(Polygon::Rect(0, 0, 500, 100));
    Route r = planner.Plan({{250, 50}, {50, 50}, {450, 50}, {150, 50}});
    ASSERT_TRUE(r.Ok);
    // The points lie on one line from x 50 to 450, so a single sweep costs 400. Starting at the
    // first point given, x 250, would cost at least 600.
    EXPECT_NEAR(r.Length, 400.0, 1e-6);
    ASSERT_EQ(r.Order.size(), 4u);
    EXPECT_TRUE((r.Order.front() == 1 && r.Order.back() == 2) || (r.Order.front() == 2 && r.Order.back() == 1));
}

TEST(RoutePlannerTest, UnreachableTargetsFail) {
    Polygon two = Polygon::Rect(0, 0, 100, 100).Union(Polygon::Rect(200, 0, 300, 100));
    EXPECT_FALSE(RoutePlanner(two).Plan({{50, 50}, {250, 50}}).Ok);
    // A single target needs no crossing, so the gap between the squares does not matter.
    EXPECT_TRUE(RoutePlanner(two).Plan({{50, 50}}).Ok);
}

TEST(RoutePlannerTest, HintsKeepEveryCornerAndTheSpacing) {
    levelgen::Path stroke{{0, 0}, {100, 0}, {100, 30}};
    levelgen::Path hints = RoutePlanner::SampleHints(stroke, 40);
    // A leg of 100 with spacing 40 needs three steps of 33.3, and the leg of 30 needs one.
    ASSERT_EQ(hints.size(), 5u);  // 0, 33.3, 66.7, 100 on the first leg, then the corner's end
    EXPECT_EQ(hints[3], (Vec2{100, 0}));
    EXPECT_EQ(hints.back(), (Vec2{100, 30}));
    for (size_t i = 0; i + 1 < hints.size(); ++i) EXPECT_LE((hints[i + 1] - hints[i]).Length(), 40.0 + 1e-9);
    EXPECT_EQ(RoutePlanner::SampleHints({{5, 5}}, 40).size(), 1u);
}

}  // namespace
