/*
 * Checks how a UI rectangle's place is worked out from its parent's rectangle, its anchors, pivot,
 * size delta and anchored position. The fixture builds one parent whose lower-left corner sits at
 * the world origin, so expected rectangles can be worked out by hand in parent units. Tests hang
 * children under it, change layout inputs or the parent itself, and compare the resulting world
 * rectangles. They also go the other way, from a moved offset, local position or parent back to
 * the stored layout values.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

class RectTransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Reset();
        // A 400×800 parent centred at (200, 400), like a canvas covering a 400×800 screen.
        GameObject* go = GameObject::CreateWith<RectTransform>("Parent");
        // The cast holds because CreateWith<RectTransform> gives the object a RectTransform as its
        // transform.
        mParent = static_cast<RectTransform*>(go->GetTransform());
        mParent->SetAnchorMin({0, 0});
        mParent->SetAnchorMax({0, 0});
        mParent->SetSizeDelta({400, 800});
        // With the pivot in the middle, 200 - 400/2 = 0 and 400 - 800/2 = 0, so the parent spans
        // 0..400 by 0..800.
        mParent->SetAnchoredPosition({200, 400});
    }
    void TearDown() override { engine::SceneManager::Reset(); }

    // Makes a child with default layout values, which the tests rely on: anchors and pivot at the
    // centre, so it sits in the middle of the parent until told otherwise.
    RectTransform* Child(const char* name = "Child") {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, mParent);
        return static_cast<RectTransform*>(go->GetTransform());
    }

    RectTransform* mParent = nullptr;
};

// Compares the sides one by one with a small tolerance, so rounding in the layout sums is accepted
// and a failure names the side that is off.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect worldRect;  // expected, in the parent's world (screen) space
};

TEST_F(RectTransformTest, LayoutTable) {
    // Along each axis the size is the anchor span times the parent's size plus sizeDelta, and the
    // pivot sits at the anchor point plus anchoredPosition. For "top-right corner" the anchor is
    // (400, 800), the pivot lands on (395, 793), and taking off the full 30 by 40 gives (365,
    // 753). For "stretch inset" the width is 400 - 20 = 380, with 10 left on either side.
    const LayoutCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 375, 100, 50}},
        {"centre moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 50}, {160, 355, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 7}, {30, 40}, {5, 7, 30, 40}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -7}, {30, 40}, {365, 753, 30, 40}},
        {"stretch full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 400, 800}},
        {"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 760}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 700, 400, 100}},
        {"pivot top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {200, 350, 100, 50}},
        {"half stretch", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 0, 200, 400}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = Child(c.name);
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->GetWorldRect(), c.worldRect.x, c.worldRect.y, c.worldRect.width, c.worldRect.height);
        EXPECT_NEAR(rt->GetRect().width, c.worldRect.width, 1e-3f);
        // The local rectangle is measured from the pivot, so its left edge is minus the pivot's
        // share of the width: -50 for a centred rectangle 100 wide.
        EXPECT_NEAR(rt->GetRect().x, -c.pivot.x * c.worldRect.width, 1e-3f);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndRoundTrip) {
    RectTransform* rt = Child();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // An off-centre pivot makes the test stricter: each offset setter has to change both the size
    // and the anchored position, in proportion to the pivot, to keep the opposite corner still.
    rt->SetPivot({0.3f, 0.8f});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The lower corner is at (10, 20) and the upper at (400 - 30, 800 - 40) = (370, 760), which
    // leaves 360 by 740.
    ExpectRect(rt->GetWorldRect(), 10, 20, 360, 740);
    EXPECT_NEAR(rt->OffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt->OffsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().y, -40, 1e-4f);
    // With stretched anchors the size delta is the upper offset minus the lower one: -30 - 10 =
    // -40.
    EXPECT_NEAR(rt->SizeDelta().x, -40, 1e-4f);
    // Moving the lower corner leaves the upper one where it was.
    rt->SetOffsetMin({0, 0});
    ExpectRect(rt->GetWorldRect(), 0, 0, 370, 760);
}

TEST_F(RectTransformTest, PivotChangeKeepsAnchoredPointAndMovesRect) {
    RectTransform* rt = Child();
    rt->SetSizeDelta({100, 100});
    ExpectRect(rt->GetWorldRect(), 150, 350, 100, 100);
    rt->SetPivot({0, 0});
    // The pivot stays at the parent's centre, so the rectangle now starts there.
    ExpectRect(rt->GetWorldRect(), 200, 400, 100, 100);
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, ParentResizeRelaysOutStretchedAndAnchoredChildren) {
    RectTransform* stretch = Child("stretch");
    stretch->SetAnchorMin({0, 0});
    stretch->SetAnchorMax({1, 1});
    stretch->SetSizeDelta({-20, -20});
    RectTransform* corner = Child("corner");
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({10, 10});
    GameObject* grand = GameObject::CreateWith<RectTransform>("grand", stretch);
    auto* grandRt = static_cast<RectTransform*>(grand->GetTransform());
    grandRt->SetAnchorMin({0, 0});
    grandRt->SetAnchorMax({1, 0});
    grandRt->SetPivot({0.5f, 0});
    grandRt->SetSizeDelta({0, 30});

    // Only the parent is changed from here on; the children and the grandchild must follow without
    // a call of their own. The new size and position keep the parent's lower-left corner at the
    // origin.
    mParent->SetSizeDelta({600, 1000});
    mParent->SetAnchoredPosition({300, 500});
    ExpectRect(stretch->GetWorldRect(), 10, 10, 580, 980);
    ExpectRect(corner->GetWorldRect(), 590, 990, 10, 10);
    // The grandchild spans the width of "stretch" and sits on its bottom edge, so the change has
    // to pass through two levels: 600 - 20 = 580 wide, starting at (10, 10).
    ExpectRect(grandRt->GetWorldRect(), 10, 10, 580, 30);
}

TEST_F(RectTransformTest, DirectLocalMoveUpdatesAnchoredPositionAndKeepsZ) {
    RectTransform* rt = Child();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetAnchoredPosition3D({5, 6, 7});
    // Local positions count from the parent's pivot, its centre, while the anchor is its
    // lower-left corner at (-200, -400). Adding (5, 6) gives (-195, -394); z passes through
    // unchanged.
    EXPECT_EQ(rt->LocalPosition(), Vector3(-195, -394, 7));
    rt->SetLocalPosition({0, 0, 7});
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(200, 400));
    EXPECT_EQ(rt->AnchoredPosition3D().z, 7);
}

TEST_F(RectTransformTest, ReparentWithoutWorldPoseKeepsLayoutInNewParent) {
    GameObject* otherGo = GameObject::CreateWith<RectTransform>("Other");
    auto* other = static_cast<RectTransform*>(otherGo->GetTransform());
    other->SetAnchorMin({0, 0});
    other->SetAnchorMax({0, 0});
    other->SetSizeDelta({100, 100});
    other->SetAnchoredPosition({1000, 1000});
    RectTransform* rt = Child();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({10, 10});
    rt->SetAnchoredPosition({1, 2});
    rt->SetParent(other, false);
    // The layout values are kept and read against the new parent, whose lower-left corner is at
    // 1000 - 50 = 950 on both axes, so (1, 2) lands on (951, 952).
    ExpectRect(rt->GetWorldRect(), 951, 952, 10, 10);
    // With true the world rectangle stays and the anchored position is worked out anew. The anchor
    // is now at the world origin and the pivot at the child's lower-left corner, so the two
    // coincide.
    rt->SetParent(mParent, true);
    ExpectRect(rt->GetWorldRect(), 951, 952, 10, 10);
    EXPECT_NEAR(rt->AnchoredPosition().x, 951, 1e-3f);
}

TEST_F(RectTransformTest, ScaledAndRotatedParentCorners) {
    RectTransform* rt = Child();
    rt->SetSizeDelta({100, 50});
    mParent->SetLocalScale({2, 2, 1});
    // The parent scales about its pivot at (200, 400), where the child is centred too, so the
    // child doubles in size around that point.
    ExpectRect(rt->GetWorldRect(), 100, 350, 200, 100);
    mParent->SetLocalScale({1, 1, 1});
    mParent->SetLocalEulerAngles({0, 0, 90});
    // A quarter turn swaps the sides of the 100 by 50 child, and the world rectangle is the
    // upright box around it.
    ExpectRect(rt->GetWorldRect(), 175, 350, 50, 100);
    // These two points tell the turned shape from the unturned one: (200, 440) is inside only
    // after the turn, (240, 400) only before it.
    EXPECT_TRUE(rt->ContainsWorldPoint({200, 440}));
    EXPECT_FALSE(rt->ContainsWorldPoint({240, 400}));
}

}  // namespace
