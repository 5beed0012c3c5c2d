/*
 * Checks box, circle and polygon colliders by placing them under known transforms and comparing
 * point, segment and world queries with answers worked out by hand or by a slower reference.
 * Shapes start from Make, which creates an object with a local pose; a collider is added and its
 * public fields are set directly. Hand-made point tables go through ExpectPoints, while the random
 * tests use fixed seeds and also require enough hits to mean something. The last tests add layers,
 * enabled state, destruction and prefab loading to the geometry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>

#include "../core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsComponents.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/prefab/PrefabWriter.h"

using namespace engine;

namespace {

class Collider2DTest : public quarrow::test::CoreFixture {};

// The defaults are the identity, so {} in a case table means an untransformed object.
struct Pose {
    Vector3 position{0, 0, 0};
    float rotationZ = 0;
    Vector3 scale{1, 1, 1};
};

// The pose is local, so under a parent it combines with the parent's transform. Rotation is in
// degrees about z.
GameObject* Make(const char* name, Pose pose, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(pose.position);
    go->GetTransform()->SetLocalEulerAngles({0, 0, pose.rotationZ});
    go->GetTransform()->SetLocalScale(pose.scale);
    return go;
}

// The first corner is not repeated at the end, because a path closes itself from its last point to
// its first.
std::vector<Vector2> Square(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

struct PointCase {
    Vector2 point;
    bool inside;
};

void ExpectPoints(const Collider2D& c, const std::vector<PointCase>& cases, const char* what) {
    for (const PointCase& pc : cases) {
        EXPECT_EQ(c.OverlapPoint(pc.point), pc.inside) << what << " at (" << pc.point.x << ", " << pc.point.y << ")";
    }
}

// Reference crossing test over every edge, for comparing the banded one against.
bool NaiveEvenOdd(const PolygonCollider2D::PathList& paths, Vector2 p) {
    // One flag is shared by all paths, which is what makes a path inside another a hole: a point
    // in both is flipped twice and ends up outside.
    bool inside = false;
    for (const auto& path : paths) {
        // Fewer than three points enclose no area. The check also keeps size() - 1 below from
        // wrapping around on an empty path.
        if (path.size() < 3) continue;
        for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const Vector2 a = path[i], b = path[j];
            // An edge counts when its ends lie on different sides of p's height, a vertex exactly
            // at that height being taken as below. A ray through a vertex between two rising edges
            // is therefore counted once, not twice. Horizontal edges fail the first test, so the
            // division is not reached with b.y == a.y.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
    }
    return inside;
}

}  // namespace

TEST_F(Collider2DTest, BoxUnderTransforms) {
    struct Case {
        const char* name;
        Pose pose;
        Vector2 offset, size;
        std::vector<PointCase> points;
    };
    // Size is the full extent, and points on the edge are inside. Turned 90 degrees at (5, 5), a
    // {2, 1} box covers x 4.5 to 5.5 and y 4 to 6, so (5, 5.9) is in and (5.9, 5) is out. Offset
    // is scaled too: (1, 0) under scale (2, 3) puts the centre at (2, 0) with half extents 1 and
    // 1.5.
    const std::vector<Case> cases = {
        {"identity", {}, {0, 0}, {2, 1}, {{{0.99f, 0.49f}, true}, {{1.01f, 0}, false}, {{0, 0.51f}, false}, {{-1, -0.5f}, true}}},
        {"rotated 90", {{5, 5, 0}, 90, {1, 1, 1}}, {0, 0}, {2, 1},
         {{{5, 5.9f}, true}, {{5.9f, 5}, false}, {{5.4f, 5}, true}, {{5, 6.1f}, false}}},
        {"rotated 45", {{0, 0, 0}, 45, {1, 1, 1}}, {0, 0}, {2, 2},
         {{{1.3f, 0}, true}, {{0.9f, 0.9f}, false}, {{0, -1.4f}, true}}},
        {"offset and scale", {{0, 0, 0}, 0, {2, 3, 1}}, {1, 0}, {1, 1},
         {{{2, 0}, true}, {{2.9f, 1.4f}, true}, {{3.1f, 0}, false}, {{2, 1.6f}, false}, {{0.9f, 0}, false}}},
        {"mirrored", {{0, 0, 0}, 0, {-1, 1, 1}}, {1, 0}, {1, 1}, {{{-1, 0}, true}, {{1, 0}, false}}},
    };
    for (const Case& c : cases) {
        auto* box = Make(c.name, c.pose)->AddComponent<BoxCollider2D>();
        box->offset = c.offset;
        box->size = c.size;
        ExpectPoints(*box, c.points, c.name);
    }
}

TEST_F(Collider2DTest, CircleEdgesAndScale) {
    struct Case {
        const char* name;
        Pose pose;
        Vector2 offset;
        float radius;
        std::vector<PointCase> points;
    };
    // Points on the rim are inside, yet a circle of radius zero does not hold even its own centre.
    // The radius takes the larger absolute scale, so -2 gives 2. In the offset row, (1, 0) is
    // doubled to (2, 0), turned to (0, 2) and moved to (1, 3), while radius 0.5 becomes 1, so (1,
    // 3.9) is inside.
    const std::vector<Case> cases = {
        {"on the edge", {}, {0, 0}, 1, {{{1, 0}, true}, {{0, -1}, true}, {{1.001f, 0}, false}, {{0.71f, 0.71f}, false}}},
        {"zero radius holds nothing", {{2, 2, 0}, 0, {1, 1, 1}}, {0, 0}, 0, {{{2, 2}, false}, {{2.01f, 2}, false}}},
        // Non-uniform scale keeps a circle of the longer axis: (0, 2.5) is outside the drawn ellipse but inside.
        {"non-uniform scale uses the longer axis", {{0, 0, 0}, 0, {3, 1, 1}}, {0, 0}, 1,
         {{{2.9f, 0}, true}, {{0, 2.9f}, true}, {{0, 3.1f}, false}}},
        {"negative scale", {{0, 0, 0}, 0, {-2, 1, 1}}, {0, 0}, 1, {{{1.9f, 0}, true}, {{-1.9f, 0}, true}, {{2.1f, 0}, false}}},
        {"offset is scaled and rotated", {{1, 1, 0}, 90, {2, 2, 1}}, {1, 0}, 0.5f,
         {{{1, 3}, true}, {{1, 3.9f}, true}, {{3, 1}, false}, {{1, 1}, false}}},
        {"one collapsed axis keeps the other's circle", {{0, 0, 0}, 0, {0, 1, 1}}, {0, 0}, 1, {{{0.9f, 0}, true}, {{0, 1.1f}, false}}},
        {"collapsed scale contains nothing", {{0, 0, 0}, 0, {0, 0, 1}}, {0, 0}, 1, {{{0, 0}, false}, {{0, 0.5f}, false}}},
    };
    for (const Case& c : cases) {
        auto* circle = Make(c.name, c.pose)->AddComponent<CircleCollider2D>();
        circle->offset = c.offset;
        circle->radius = c.radius;
        ExpectPoints(*circle, c.points, c.name);
    }
}

TEST_F(Collider2DTest, ParentRotationWithChildOffset) {
    GameObject* parent = Make("parent", {{10, 0, 0}, 90, {2, 1, 1}});
    GameObject* child = Make("child", {{1, 0, 0}, 0, {1, 1, 1}}, parent->GetTransform());
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->offset = {1, 0};
    circle->radius = 0.25f;
    // Child origin: parent maps local (1,0) through scale (2,1) and 90° to (10,2); the offset adds (0,2).
    ExpectPoints(*circle, {{{10, 4}, true}, {{10, 4.45f}, true}, {{10, 4.6f}, false}, {{12, 0}, false}}, "circle");
    EXPECT_NEAR(circle->WorldCenter().x, 10, 1e-4);
    EXPECT_NEAR(circle->WorldCenter().y, 4, 1e-4);
    // The child's own scale is one; the factor 2 comes from the parent's longer axis. The rim is
    // then at y = 4.5, between the probes at 4.45 and 4.6.
    EXPECT_NEAR(circle->WorldRadius(), 0.5f, 1e-5);

    // With the child origin at (10, 2), a local point (x, y) lands at (10 - y, 2 + 2x). The offset
    // square covers world x 8 to 9 and y 2 to 4, so (9.5, 3) misses it.
    auto* poly = child->AddComponent<PolygonCollider2D>();
    poly->offset = {0, 1};
    poly->SetPaths({Square(0, 0, 1, 1)});
    // Local square (0,1)-(1,2) → world x in [10-2*... ]: local y maps to world -x (scale 1), local x to world +y (scale 2).
    ExpectPoints(*poly, {{{8.5f, 3}, true}, {{8.5f, 2.1f}, true}, {{8.5f, 4.1f}, false}, {{9.5f, 3}, false}}, "polygon");
}

TEST_F(Collider2DTest, PolygonScaledWithHolesAndIslands) {
    auto* poly = Make("scaled", {{0, 0, 0}, 0, {2, 0.5f, 1}})->AddComponent<PolygonCollider2D>();
    poly->SetPaths({Square(0, 0, 1, 1)});
    ExpectPoints(*poly, {{{1.8f, 0.4f}, true}, {{0.5f, 0.6f}, false}, {{2.1f, 0.2f}, false}}, "non-uniform scale");

    auto* holed = Make("holed", {})->AddComponent<PolygonCollider2D>();
    std::vector<Vector2> hole = Square(3, 3, 7, 7);
    std::reverse(hole.begin(), hole.end());  // winding does not matter under even-odd
    // Under even-odd, (1, 1) lies in one square and is inside, (4, 4) lies in two and is in the
    // hole, and (5, 5) lies in three and is inside again.
    holed->SetPaths({Square(0, 0, 10, 10), hole, Square(4.5f, 4.5f, 5.5f, 5.5f)});
    ExpectPoints(*holed,
                 {{{1, 1}, true}, {{8, 5}, true}, {{4, 4}, false}, {{5, 3.5f}, false}, {{5, 5}, true}, {{11, 5}, false}},
                 "hole with island");
    EXPECT_EQ(holed->PathCount(), 3);
    // Rect holds a corner and a size, so the square from 3 to 7 reads back as {3, 3, 4, 4}. An
    // index past the last path yields a default Rect.
    const Rect b = holed->PathBounds(1);
    EXPECT_EQ(b, (Rect{3, 3, 4, 4}));
    EXPECT_EQ(holed->PathBounds(7), Rect{});

    // The offset changes after the paths were set, with no further call, so a query has to use the
    // field's current value.
    holed->offset = {100, 0};
    ExpectPoints(*holed, {{{101, 1}, true}, {{1, 1}, false}, {{105, 5}, true}}, "offset");

    // A concave outline: a U whose gap lies between its arms.
    auto* u = Make("u", {})->AddComponent<PolygonCollider2D>();
    // The probe (1.5, 2) lies within the outline's bounds but between the arms, so a bounds check
    // alone would get it wrong.
    u->SetPaths({{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}});
    ExpectPoints(*u, {{{0.5f, 2.5f}, true}, {{1.5f, 2}, false}, {{2.5f, 2.5f}, true}, {{1.5f, 0.5f}, true}}, "concave");
}

TEST_F(Collider2DTest, DegenerateAndBadPathsEncloseNothing) {
    auto* poly = Make("bad", {})->AddComponent<PolygonCollider2D>();
    const float nan = std::nanf("");
    // The paths have too few points, no area, and a NaN vertex. They enclose nothing but stay in
    // the list, as the later PathCount of 3 shows.
    poly->SetPaths({{{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {nan, 0}, {1, 1}}});
    ExpectPoints(*poly, {{{0.5f, 0.2f}, false}, {{1, 0}, false}, {{nan, nan}, false}}, "degenerate");

    std::uint64_t errors = Log::LineCount();
    Log::SetConsoleEnabled(false);
    // Index 5 would leave a gap after three paths, so the call is refused with one log line.
    poly->SetPath(5, Square(0, 0, 1, 1));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(Log::LineCount(), errors + 1);
    EXPECT_EQ(poly->PathCount(), 3);
    // An index equal to the count appends, and the bad paths before it must not disturb the new
    // square.
    poly->SetPath(3, Square(0, 0, 1, 1));
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 0.5f}));
}

TEST_F(Collider2DTest, BandedTestMatchesEveryEdgeTest) {
    // A 200-point star with jittered radii plus a hole, probed at random points and at vertex heights.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> radius(3, 10), unit(-11, 11);
    std::vector<Vector2> star;
    for (int i = 0; i < 200; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 200.0f;
        const float r = (i % 2 ? 4.0f : 0.0f) + radius(rng);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const PolygonCollider2D::PathList paths = {star, Square(-1, -1, 1, 1)};
    auto* poly = Make("star", {})->AddComponent<PolygonCollider2D>();
    poly->SetPaths(paths);
    int mismatches = 0, inside = 0;
    for (int i = 0; i < 20000; ++i) {
        Vector2 p{unit(rng), unit(rng)};
        // 5000 such probes over 200 vertices visit each height 25 times. An edge pair wrongly
        // counted twice or not at all at its shared vertex would flip the answer here.
        if (i % 4 == 0) p.y = star[static_cast<std::size_t>(i / 4) % star.size()].y;  // rows through vertices
        const bool expected = NaiveEvenOdd(paths, p);
        inside += expected;
        mismatches += poly->ContainsLocal(p) != expected;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(inside, 2000);  // the probe really covers the inside
}

// Segments against each kind of shape under a transform: where they first enter and first leave, as
// fractions of their length (-1: never), including a sliver no sample at the ends would see.
TEST_F(Collider2DTest, SegmentsEnterAndLeaveWhereTheyCrossTheShape) {
    // Enter is 0 when the segment starts inside and leave is 0 when it starts outside, so one of
    // the two is 0 in each row.
    struct SegCase {
        Vector2 a, b;
        float enter, leave;
    };
    struct Case {
        const char* name;
        Collider2D* collider;
        std::vector<SegCase> segments;
    };
    auto* box = Make("box", {{10, 0, 0}, 90, {1, 1, 1}})->AddComponent<BoxCollider2D>();
    box->size = {4, 2};  // rotated: x in [9, 11], y in [-2, 2]
    auto* circle = Make("circle", {{0, 0, 0}, 0, {2, 1, 1}})->AddComponent<CircleCollider2D>();
    circle->radius = 1;  // world radius 2 around the origin
    auto* holed = Make("holed", {})->AddComponent<PolygonCollider2D>();
    holed->SetPaths({Square(0, 0, 10, 10), Square(3, 3, 7, 7)});
    holed->offset = {20, 0};  // x in [20, 30] with a hole at [23, 27]
    auto* u = Make("u", {{0, 0, 0}, 0, {2, 2, 1}})->AddComponent<PolygonCollider2D>();
    u->SetPaths({{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}});  // world: arms x [0,2] and [4,6], gap y > 2
    // The box's near face is at x = 9, so the first entry is 9 / 20 = 0.45. From (8, 3) to (12,
    // -3) the segment passes y = 2 at 1/6 and x = 9 at 1/4, and the later one is the entry. At y =
    // 1.9 the circle's half chord is sqrt(4 - 3.61) = 0.6245, giving (4 - 0.6245) / 8 = 0.4219.
    // From (24, 5) the hole ends at x = 27, 3/4 of the way.
    const std::vector<Case> cases = {
        {"box", box,
         {{{0, 0}, {20, 0}, 0.45f, 0}, {{10, 0}, {10, 10}, 0, 0.2f}, {{10, -1}, {10, 1}, 0, -1}, {{0, 5}, {20, 5}, -1, 0},
          {{8, 3}, {12, -3}, 0.25f, 0}}},
        {"circle", circle,
         {{{-4, 0}, {4, 0}, 0.25f, 0}, {{0, 0}, {0, 4}, 0, 0.5f}, {{-4, 1.9f}, {4, 1.9f}, 0.421937f, 0}, {{-4, 2.1f}, {4, 2.1f}, -1, 0},
          {{1, 0}, {-1, 0}, 0, -1}}},
        {"polygon with a hole", holed,
         {{{15, 5}, {35, 5}, 0.25f, 0}, {{21, 5}, {29, 5}, 0, 0.25f}, {{24, 5}, {26, 5}, -1, 0}, {{24, 5}, {28, 5}, 0.75f, 0},
          {{21, 1}, {29, 1}, 0, -1}}},
        // A fast stroke from one arm top to the other jumps across the gap: only its ends are inside.
        {"concave, across the gap", u,
         {{{1, 5}, {5, 5}, 0, 0.25f}, {{3, 5}, {3, 6}, -1, 0}, {{1, 1}, {5, 1}, 0, -1}, {{3, 5}, {3, 1}, 0.75f, 0}}},
    };
    for (const Case& c : cases) {
        for (const SegCase& sc : c.segments) {
            const SegmentSpan span = c.collider->TraceSegment(sc.a, sc.b);
            const std::string where = std::string(c.name) + " (" + std::to_string(sc.a.x) + ", " + std::to_string(sc.a.y) + ") -> (" +
                                      std::to_string(sc.b.x) + ", " + std::to_string(sc.b.y) + ")";
            EXPECT_NEAR(span.enter, sc.enter, 1e-4) << where;
            EXPECT_NEAR(span.leave, sc.leave, 1e-4) << where;
        }
    }
    // A sliver: a thin target the segment crosses between two ends outside it.
    auto* thin = Make("thin", {})->AddComponent<BoxCollider2D>();
    // The near face is at x = -0.005, so the entry is expected at 49.995 / 100 = 0.49995.
    thin->size = {0.01f, 10};
    const SegmentSpan crossed = thin->TraceSegment({-50, 0}, {50, 0});
    EXPECT_TRUE(crossed.Enters());
    EXPECT_NEAR(crossed.enter, 0.5f - 0.00005f, 1e-5);
    EXPECT_FALSE(thin->OverlapPoint({-50, 0}) || thin->OverlapPoint({50, 0})) << "no end of it is inside";
    // A point (a segment of no length) is judged as OverlapPoint judges it.
    EXPECT_EQ(circle->TraceSegment({1, 1}, {1, 1}).enter, 0);
    EXPECT_EQ(circle->TraceSegment({1, 1}, {1, 1}).leave, -1);
    EXPECT_EQ(circle->TraceSegment({3, 0}, {3, 0}).enter, -1);
    EXPECT_EQ(circle->TraceSegment({3, 0}, {3, 0}).leave, 0);
    // A collapsed shape holds nothing anywhere along a segment.
    auto* flat = Make("flat", {{0, 0, 0}, 0, {0, 1, 1}})->AddComponent<PolygonCollider2D>();
    // Scale x is 0, so the square shrinks to an upright line that the segment crosses. Having no
    // width, it must not count as entered.
    flat->SetPaths({Square(-1, -1, 1, 1)});
    EXPECT_FALSE(flat->TraceSegment({-5, 0}, {5, 0}).Enters());
}

// Random segments against a jagged star with a hole agree with a walk in very fine steps: the exact
// trace never says less than the samples, and what it says beyond them is true just past its fraction.
TEST_F(Collider2DTest, SegmentTraceAgreesWithAFineWalk) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> radius(3, 10), unit(-12, 12);
    std::vector<Vector2> star;
    for (int i = 0; i < 200; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 200.0f;
        const float r = (i % 2 ? 4.0f : 0.0f) + radius(rng);
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // All three colliders go on this one object, so they are tested under the same shift, turn and
    // uneven scale.
    GameObject* go = Make("star", {{3, -2, 0}, 30, {1.5f, 0.75f, 1}});
    auto* poly = go->AddComponent<PolygonCollider2D>();
    poly->SetPaths({star, Square(-1, -1, 1, 1)});
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->radius = 2;
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {6, 1};
    const Collider2D* shapes[] = {poly, circle, box};
    constexpr int kSteps = 3000;
    int entered = 0, left = 0;
    for (int i = 0; i < 1500; ++i) {
        const Collider2D& shape = *shapes[i % 3];
        const Vector2 a{unit(rng), unit(rng)};
        // One segment in five is short, at most 0.6 along each axis. As 3 and 5 share no factor,
        // all three shapes get some of these.
        const Vector2 b = i % 5 == 0 ? a + Vector2{unit(rng), unit(rng)} * 0.05f : Vector2{unit(rng), unit(rng)};
        float firstIn = -1, firstOut = -1;
        for (int k = 0; k <= kSteps && (firstIn < 0 || firstOut < 0); ++k) {
            const float t = static_cast<float>(k) / kSteps;
            // The reference picks the result this sample belongs to. A value already set is kept,
            // so both end as the earliest sample in their state.
            float& first = shape.OverlapPoint(a + (b - a) * t) ? firstIn : firstOut;
            if (first < 0) first = t;
        }
        const SegmentSpan span = shape.TraceSegment(a, b);
        for (const auto& [exact, sampled, inside] : {std::tuple{span.enter, firstIn, true}, std::tuple{span.leave, firstOut, false}}) {
            const char* what = inside ? "enter" : "leave";
            if (sampled >= 0) {
                ASSERT_GE(exact, 0) << what << " missed, segment " << i;
                EXPECT_LE(exact, sampled + 1e-5f) << what << " later than a sample, segment " << i;
            }
            // An exact fraction up to one step before the sample is explained by the walk's
            // spacing: a crossing at 0.50010 is first sampled at 1501 / 3000 = 0.50033.
            if (exact < 0 || (sampled >= 0 && exact >= sampled - 1.0f / kSteps)) continue;
            // Before every sample: a sliver the samples stepped over, so just past it the state holds.
            bool seen = false;
            for (int k = 0; k <= 64 && !seen; ++k) {
                // Looks ahead over one walk step in 64 parts, since the exact fraction may lie on
                // the edge itself and round either way. The clamp keeps the point on the segment.
                const float t = std::min(1.0f, exact + static_cast<float>(k) / (64.0f * kSteps));
                seen = shape.OverlapPoint(a + (b - a) * t) == inside;
            }
            EXPECT_TRUE(seen) << what << " at " << exact << " with nothing there, segment " << i;
        }
        entered += span.Enters();
        left += span.Leaves();
    }
    // Guards against a run in which the segments rarely touch the shapes and the checks above
    // prove little.
    EXPECT_GT(entered, 500);
    EXPECT_GT(left, 500);
}

TEST_F(Collider2DTest, WorldQueryHonoursLayersAndEnabledState) {
    GameObject* a = Make("a", {});
    GameObject* b = Make("b", {{0.5f, 0, 0}, 0, {1, 1, 1}});
    b->SetLayer(3);
    auto* ca = a->AddComponent<CircleCollider2D>();
    auto* cb = b->AddComponent<BoxCollider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), (std::vector<Collider2D*>{ca, cb}));
    // The mask has one bit per layer, so 1 << 3 admits b and leaves out a.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, 1 << 3), (std::vector<Collider2D*>{cb}));
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0.4f}), (std::vector<Collider2D*>{cb}));
    ca->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), (std::vector<Collider2D*>{cb}));
    EXPECT_TRUE(ca->OverlapPoint({0.2f, 0}));  // plain geometry still answers
    b->SetActive(false);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.2f, 0}).empty());
    // Enabled again so that its absence from the next query is due to being destroyed and not to
    // being disabled.
    ca->SetEnabled(true);
    DestroyImmediate(a);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.2f, 0}).empty());
    b->SetActive(true);
    // Starts with a leftover pointer to the destroyed collider, which is compared but not followed
    // here. The call must replace the contents instead of appending, and return the new count.
    std::vector<Collider2D*> out{ca};
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}, out), 1);
    EXPECT_EQ(out, (std::vector<Collider2D*>{cb}));
}

TEST_F(Collider2DTest, PrefabFieldsReadAndErrorsAreNamed) {
    // The reader finds component types by their registered names, so this has to come before the
    // first Read.
    RegisterPhysicsComponents();
    const char* prefab = R"({"prefab": 1, "root": {"name": "region", "transform": {"position": [10, 0, 0]},
      "components": [
        {"type": "PolygonCollider2D", "fields": {"offset": [1, 0], "paths": [[[0,0],[4,0],[4,4],[0,4]], [[1,1],[3,1],[3,3],[1,3]]]}},
        {"type": "CircleCollider2D", "fields": {"offset": [0, 1], "radius": 2.5}},
        {"type": "BoxCollider2D", "fields": {"size": [3, 1]}}
      ]}})";
    GameObject* tmpl = PrefabReader::Read(prefab, "region");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(Physics2D::OverlapPoint({11.5f, 0.5f}).empty());  // templates take no part in queries
    GameObject* go = Instantiate(tmpl);
    auto* poly = go->GetComponent<PolygonCollider2D>();
    auto* circle = go->GetComponent<CircleCollider2D>();
    auto* box = go->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(poly && circle && box);
    EXPECT_EQ(poly->PathCount(), 2);
    EXPECT_TRUE(poly->OverlapPoint({11.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({13, 2}));  // in the hole
    EXPECT_FLOAT_EQ(circle->radius, 2.5f);
    EXPECT_EQ(circle->offset, Vector2(0, 1));
    EXPECT_EQ(box->size, Vector2(3, 1));
    // For the polygon the point is local (0.5, 0.5), between outline and hole. The circle's centre
    // is (10, 1), about 1.58 away and within 2.5. The box has its corner exactly at (11.5, 0.5),
    // and its edge counts as inside.
    EXPECT_EQ(Physics2D::OverlapPoint({11.5f, 0.5f}).size(), 3u);

    // Written back and read again, the paths keep their hole.
    GameObject* again = PrefabReader::Read(PrefabWriter::Write(tmpl), "again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<PolygonCollider2D>()->Paths(), poly->Paths());

    Log::SetConsoleEnabled(false);
    // Each bad prefab must give null and one log line: first numbers where points belong, then
    // text where a radius belongs.
    const std::uint64_t before = Log::LineCount();
    EXPECT_EQ(PrefabReader::Read(R"({"prefab": 1, "root": {"name": "r", "components": [
        {"type": "PolygonCollider2D", "fields": {"paths": [[1, 2]]}}]}})", "bad"), nullptr);
    EXPECT_EQ(PrefabReader::Read(R"({"prefab": 1, "root": {"name": "r", "components": [
        {"type": "CircleCollider2D", "fields": {"radius": "big"}}]}})", "bad"), nullptr);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(Log::LineCount(), before + 2);
}
