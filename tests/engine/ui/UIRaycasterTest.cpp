#include "engine/ui/UIRaycaster.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"

using engine::Graphic;
using engine::Image;
using engine::UIRaycaster;

namespace {

// Canvas units are half-pixels here: a rect at (100, 100) of 200×200 units covers pixels 50..150.
class UIRaycasterTest : public quarrow::test::UIFixture {};

TEST_F(UIRaycasterTest, TopMostInDrawOrderWins) {
    engine::Canvas* canvas = MakeCanvas();
    Image* back = MakeImage(canvas->GetTransform(), "back", {100, 100, 400, 400});
    Image* front = MakeImage(canvas->GetTransform(), "front", {200, 200, 400, 400});
    Image* child = MakeImage(back->GetTransform(), "child", {0, 0, 100, 100});  // on back's lower-left corner

    struct Case {
        engine::Vector2 at;
        Graphic* hit;
    };
    const Case cases[] = {
        {{60, 60}, child},     // only back and its child: the child draws after its parent
        {{120, 60}, back},     // inside back, outside child and front
        {{150, 150}, front},   // back and front overlap: the later sibling is on top
        {{280, 280}, front},   // only front
        {{400, 400}, nullptr}, // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(UIRaycaster::Raycast(c.at), c.hit);
    }
    // Sibling order decides, not creation order.
    front->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(UIRaycaster::Raycast({150, 150}), back);
    const auto all = UIRaycaster::RaycastAll({60, 60});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], child);
    EXPECT_EQ(all[1], back);
}

TEST_F(UIRaycasterTest, CanvasSortingOrderBeatsHierarchy) {
    engine::Canvas* high = MakeCanvas("high", 5);
    engine::Canvas* low = MakeCanvas("low", 0);
    Image* onHigh = MakeFullImage(high->GetTransform(), "onHigh");
    Image* onLow = MakeFullImage(low->GetTransform(), "onLow");
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), onHigh);
    high->sortingOrder = -1;
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), onLow);
    high->SetEnabled(false);
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), onLow);
    low->GetGameObject()->SetActive(false);
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), nullptr);
}

TEST_F(UIRaycasterTest, EqualSortingOrderFallsBackToHierarchyOrder) {
    engine::Canvas* first = MakeCanvas("first");
    engine::Canvas* second = MakeCanvas("second");
    Image* onFirst = MakeFullImage(first->GetTransform(), "onFirst");
    Image* onSecond = MakeFullImage(second->GetTransform(), "onSecond");
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), onSecond);
    second->GetTransform()->SetAsFirstSibling();
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), onFirst);
    // A canvas kept across scene loads draws after the scene's own canvases.
    engine::DontDestroyOnLoad(second->GetGameObject());
    EXPECT_EQ(UIRaycaster::Raycast({270, 480}), onSecond);
}

TEST_F(UIRaycasterTest, WhatLetsThePointerThrough) {
    engine::Canvas* canvas = MakeCanvas();
    Image* below = MakeFullImage(canvas->GetTransform(), "below");
    Image* above = MakeFullImage(canvas->GetTransform(), "above");
    const engine::Vector2 p{270, 480};
    ASSERT_EQ(UIRaycaster::Raycast(p), above);

    above->raycastTarget = false;
    EXPECT_EQ(UIRaycaster::Raycast(p), below);
    above->raycastTarget = true;

    above->SetEnabled(false);
    EXPECT_EQ(UIRaycaster::Raycast(p), below);
    above->SetEnabled(true);

    // Transparency does not matter: an invisible touch area still catches the pointer.
    above->color.a = 0;
    EXPECT_EQ(UIRaycaster::Raycast(p), above);

    auto* group = above->GetGameObject()->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(UIRaycaster::Raycast(p), below);
    group->SetEnabled(false);
    EXPECT_EQ(UIRaycaster::Raycast(p), above);
    group->SetEnabled(true);

    // A group that ignores its parents stops their blocksRaycasts = false from reaching below it.
    engine::GameObject* inner = MakeRect(above->GetTransform(), "inner", {0, 0, 100, 100});
    Image* innerImage = inner->AddComponent<Image>();
    EXPECT_EQ(UIRaycaster::Raycast({20, 20}), below);
    inner->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(UIRaycaster::Raycast({20, 20}), innerImage);
}

TEST_F(UIRaycasterTest, MaskClipsHits) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* viewport = MakeRect(canvas->GetTransform(), "viewport", {0, 0, 400, 400});
    viewport->AddComponent<engine::Mask>();
    Image* item = MakeImage(viewport->GetTransform(), "item", {0, 0, 400, 800});
    EXPECT_EQ(UIRaycaster::Raycast({100, 100}), item);
    EXPECT_EQ(UIRaycaster::Raycast({100, 300}), nullptr);  // item goes on above the viewport, clipped
}

TEST_F(UIRaycasterTest, RotatedImageHitsByItsShape) {
    engine::Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage(canvas->GetTransform(), "bar", {0, 0, 400, 40});
    engine::RectTransform* rt = bar->GetRectTransform();
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({540, 960});  // centred on the screen
    EXPECT_EQ(UIRaycaster::Raycast({360, 480}), bar);
    rt->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(UIRaycaster::Raycast({360, 480}), nullptr);
    EXPECT_EQ(UIRaycaster::Raycast({270, 570}), bar);
}

}  // namespace
