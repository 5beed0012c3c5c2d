/*
 * Checks polygon geometry on shapes simple enough to work out by hand: containment, area,
 * segments, offsets, distances and fitting. Shapes are built from rectangles and circles through
 * Union and Difference, and each result is queried directly.
 */
#include "content/levelgen/Polygon.h"

#include <gtest/gtest.h>

namespace {

using levelgen::Polygon;
using levelgen::Vec2;

// A "U": two arms joined at the bottom, with a notch between the arms.
Polygon UShape() { return Polygon::Rect(0, 0, 300, 300).Difference(Polygon::Rect(100, 100, 200, 300)); }

TEST(PolygonTest, HolesFollowEvenOdd) {
    Polygon ring = Polygon::Rect(0, 0, 100, 100).Difference(Polygon::Rect(40, 40, 60, 60));
    EXPECT_TRUE(ring.Contains({10, 10}));
    // The point lies within both the outer ring and the hole's ring, and an even count means
    // outside.
    EXPECT_FALSE(ring.Contains({50, 50}));
    EXPECT_TRUE(ring.Contains({40, 50}));  // boundary counts as inside
    EXPECT_NEAR(ring.Area(), 10000 - 400, 1e-6);
    EXPECT_EQ(ring.Components().size(), 1u);
}

TEST(PolygonTest, SegmentsAcrossANotchAreOutside) {
    Polygon u = UShape();
    // At y 250 the line has to cross the notch between x 100 and 200.
    EXPECT_FALSE(u.SegmentInside({50, 250}, {250, 250}));
    EXPECT_TRUE(u.SegmentInside({50, 250}, {50, 50}));
    EXPECT_TRUE(u.SegmentInside({50, 50}, {250, 50}));
    // Leaving through a corner exactly: (100,100) is a vertex of the notch.
    EXPECT_FALSE(u.SegmentInside({50, 50}, {150, 150}));
}

TEST(PolygonTest, ShrinkingSplitsThinNecksAndMeasuresDistance) {
    Polygon dumbbell = Polygon::Circle({100, 100}, 60).Union(Polygon::Circle({300, 100}, 60)).Union(Polygon::Rect(100, 90, 300, 110));
    EXPECT_EQ(dumbbell.Components().size(), 1u);
    // The neck is 20 high, so taking 18 off each side removes it, while the circles keep a radius
    // of about 42.
    Polygon shrunk = dumbbell.Offset(-18);
    EXPECT_EQ(shrunk.Components().size(), 2u);
    EXPECT_NEAR(dumbbell.DistanceToBoundary({100, 100}), 60, 0.3);
    EXPECT_TRUE(shrunk.ComponentAt({300, 100}).Contains({300, 120}));
    EXPECT_TRUE(shrunk.ComponentAt({200, 300}).Empty());
}

TEST(PolygonTest, FittingKeepsAspectAndCentres) {
    // The scale is the smaller of 100/10 and 100/20, so 5, which gives a 50 by 100 shape centred
    // on x 50.
    Polygon r = Polygon::Rect(0, 0, 10, 20).FittedTo({0, 0, 100, 100});
    levelgen::Bounds b = r.GetBounds();
    EXPECT_NEAR(b.Height(), 100, 1e-3);
    EXPECT_NEAR(b.Width(), 50, 1e-3);
    EXPECT_NEAR(b.Centre().x, 50, 1e-3);
}

}  // namespace
