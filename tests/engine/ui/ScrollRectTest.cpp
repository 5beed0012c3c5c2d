#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/ui/Mask.h"

using engine::ScrollRect;
using engine::Vector2;

namespace {

// A viewport of 1000 canvas units (500 px) tall at the bottom of the screen, holding content 3000
// units tall whose top edge starts at the viewport's top.
class ScrollRectTest : public quarrow::test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Canvas* canvas = MakeCanvas();
        engine::Image* view = MakeImage(canvas->GetTransform(), "scroll", {0, 0, 1080, 1000});
        view->GetGameObject()->AddComponent<engine::Mask>();
        scroll = view->GetGameObject()->AddComponent<ScrollRect>();
        engine::GameObject* c = engine::GameObject::CreateWith<engine::RectTransform>("content", view->GetTransform());
        content = RT(c);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 3000});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->onValueChanged.Add(&reports, [this](Vector2 v) { reports.push_back(v.y); });
        engine::FrameLoop::RunFrames(1);
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<float> reports;
};

TEST_F(ScrollRectTest, NormalizedPositionRoundTrips) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-5f);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 2000, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 1500, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    engine::FrameLoop::RunFrames(1);
    ASSERT_EQ(reports.size(), 1u);  // one report for the frame in which it moved
    EXPECT_NEAR(reports[0], 0.5f, 1e-5f);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScrollRectTest, DragMovesContentThenInertiaDecays) {
    // Drag upwards 20 px a frame (40 canvas units) over ten frames.
    events.Process({true, true, false, {270, 100}});
    engine::FrameLoop::RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        events.Process({true, false, false, {270, 100.0f + 20 * i}});
        engine::FrameLoop::RunFrames(1);
    }
    // The threshold (10 px) is taken from the press, so the whole 200 px count: 400 units.
    EXPECT_NEAR(Y(), 400, 1e-2f);
    EXPECT_TRUE(scroll->IsDragging());
    events.Process({false, false, true, {270, 300}});
    EXPECT_FALSE(scroll->IsDragging());
    const float v0 = scroll->Velocity().y;
    EXPECT_GT(v0, 1000);  // about 40 units a frame at 60 frames a second
    float lastY = Y();
    float lastV = v0;
    for (int i = 0; i < 30; ++i) {
        engine::FrameLoop::RunFrames(1);
        EXPECT_GT(Y(), lastY);
        EXPECT_LT(scroll->Velocity().y, lastV);
        lastY = Y();
        lastV = scroll->Velocity().y;
    }
    // Speed falls to decelerationRate per second.
    EXPECT_NEAR(lastV / v0, std::pow(0.135f, 30.0f / 60.0f), 0.02f);
    engine::FrameLoop::RunFrames(600);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_GT(reports.size(), 30u);
    EXPECT_LE(Y(), 2000.01f);
}

TEST_F(ScrollRectTest, ElasticPullsBackPastTheTopAndClampedHolds) {
    // Dragging down at the top stretches less than the pointer moved, then springs back.
    events.Process({true, true, false, {270, 400}});
    events.Process({true, false, false, {270, 300}});
    events.Process({true, false, false, {270, 200}});
    EXPECT_LT(Y(), 0);
    EXPECT_GT(Y(), -400);
    events.Process({false, false, true, {270, 200}});
    engine::FrameLoop::RunFrames(120);
    EXPECT_NEAR(Y(), 0, 0.5f);

    scroll->movementType = ScrollRect::MovementType::Clamped;
    events.Process({true, true, false, {270, 400}});
    events.Process({true, false, false, {270, 200}});
    events.Process({false, false, true, {270, 200}});
    EXPECT_NEAR(Y(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, PressStopsTheGlide) {
    scroll->SetVelocity({0, 3000});
    engine::FrameLoop::RunFrames(5);
    EXPECT_GT(scroll->Velocity().y, 0);
    events.Process({true, true, false, {270, 100}});
    EXPECT_EQ(scroll->Velocity().y, 0);
}

}  // namespace
