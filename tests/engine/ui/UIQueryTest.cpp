/*
 * Builds small canvases and asks UIQuery where objects are, whether they can be seen and whether a
 * touch would reach them. Visibility and reachability are checked side by side because they
 * differ: alpha affects the first, while something lying on top affects the second. Each change to
 * an object is undone before the next one, so a failure points at a single cause.
 */
#include "engine/ui/UIQuery.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

using engine::UIQuery;

namespace {

class UIQueryTest : public quarrow::test::UIFixture {};

TEST_F(UIQueryTest, CentreAndVisibility) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Image* play = MakeImage(canvas->GetTransform(), "Play", {440, 200, 200, 100});
    // The centre comes back in screen pixels from the bottom left: x is (440 + 100) / 2 = 270 and
    // y is (200 + 50) / 2 = 125.
    auto centre = UIQuery::ScreenCenterOf(play->GetGameObject());
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 270, 1e-3f);
    EXPECT_NEAR(centre->y, 125, 1e-3f);
    EXPECT_TRUE(UIQuery::IsVisible(play->GetGameObject()));
    EXPECT_TRUE(UIQuery::IsReachable(play->GetGameObject()));
    EXPECT_EQ(UIQuery::FindVisible("Play"), play->GetGameObject());

    play->color.a = 0;
    EXPECT_FALSE(UIQuery::IsVisible(play->GetGameObject()));
    EXPECT_TRUE(UIQuery::IsReachable(play->GetGameObject()));  // transparent, yet it still takes touches
    EXPECT_EQ(UIQuery::FindVisible("Play"), nullptr);
    play->color.a = 1;

    auto* group = canvas->GetGameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    EXPECT_FALSE(UIQuery::IsVisible(play->GetGameObject()));
    group->alpha = 1;

    // Unit 2000 is pixel 1000, well past the 540 pixel wide screen.
    play->GetRectTransform()->SetAnchoredPosition({2000, 200});  // off the right edge
    EXPECT_FALSE(UIQuery::IsVisible(play->GetGameObject()));
    play->GetRectTransform()->SetAnchoredPosition({440, 200});

    play->GetGameObject()->SetActive(false);
    EXPECT_FALSE(UIQuery::IsVisible(play->GetGameObject()));
    EXPECT_FALSE(UIQuery::IsReachable(play->GetGameObject()));
}

TEST_F(UIQueryTest, CoveredObjectIsVisibleButNotReachable) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Image* play = MakeImage(canvas->GetTransform(), "Play", {440, 200, 200, 100});
    engine::GameObject* label = MakeRect(play->GetTransform(), "Label", {0, 0, 200, 100});
    // Added last, so it lies over play; with alpha 0 it hides nothing yet still takes the touch.
    MakeFullImage(canvas->GetTransform(), "Blocker")->color.a = 0;
    EXPECT_TRUE(UIQuery::IsVisible(play->GetGameObject()));
    EXPECT_FALSE(UIQuery::IsReachable(play->GetGameObject()));
    EXPECT_TRUE(UIQuery::IsVisible(label));  // no graphic of its own: visible when nothing fades it
}

TEST_F(UIQueryTest, MaskedOutRowsAreNotVisible) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* view = MakeRect(canvas->GetTransform(), "view", {0, 0, 400, 400});
    view->AddComponent<engine::Mask>();
    engine::Image* inside = MakeImage(view->GetTransform(), "inside", {0, 0, 100, 100});
    // Starts at unit 500, above the view's top edge at 400 but still on the screen, so only the
    // mask can hide it.
    engine::Image* outside = MakeImage(view->GetTransform(), "outside", {0, 500, 100, 100});
    // The mask applies to an object without a graphic too.
    engine::GameObject* bare = MakeRect(view->GetTransform(), "bare", {0, 500, 100, 100});
    EXPECT_TRUE(UIQuery::IsVisible(inside->GetGameObject()));
    EXPECT_FALSE(UIQuery::IsVisible(outside->GetGameObject()));
    EXPECT_FALSE(UIQuery::IsVisible(bare));
}

TEST_F(UIQueryTest, NoRectTransformHasNoCentre) {
    engine::GameObject* plain = engine::GameObject::Create("plain");
    // A missing rect transform and a null object both give an empty result, not a crash.
    EXPECT_FALSE(UIQuery::ScreenCenterOf(plain));
    EXPECT_FALSE(UIQuery::IsVisible(plain));
    EXPECT_FALSE(UIQuery::ScreenCenterOf(nullptr));
    EXPECT_FALSE(UIQuery::IsVisible(nullptr));
}

}  // namespace
