/*
 * Checks how the canvas scale follows from the screen size, and how that scale then shapes the
 * layout. The first tests call the scale formula directly with tables of sizes. The later ones
 * build a canvas, change the screen or the scaler, and compare rectangles in canvas units and in
 * pixels. The scaler has to be set before the layout is updated, since the rectangles are computed
 * from its scale.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"

using engine::CanvasScaler;
using engine::Vector2;

namespace {

struct ScaleCase {
    Vector2 screen;
    // 0 follows the width, 1 the height, and values between blend the two.
    float match;
    float scale;
};

TEST(CanvasScalerTest, ScaleFromReference1080x1920) {
    // The blend is geometric: width ratio to the power 1 - match, times height ratio to the power
    // match. For 2400x1080 at 0.5 that is sqrt(2.2222 * 0.5625), about 1.118, where a plain
    // average would give 1.392.
    const ScaleCase cases[] = {
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2340}, 0, 1.0f},
        {{1080, 2340}, 1, 2340.0f / 1920.0f},
        {{1080, 2340}, 0.5f, std::sqrt(2340.0f / 1920.0f)},
        {{2400, 1080}, 0, 2400.0f / 1080.0f},
        {{2400, 1080}, 1, 1080.0f / 1920.0f},
        {{2400, 1080}, 0.5f, std::sqrt((2400.0f / 1080.0f) * (1080.0f / 1920.0f))},
        {{2400, 1080}, 0.25f, std::exp(std::log(2400.0f / 1080.0f) * 0.75f + std::log(1080.0f / 1920.0f) * 0.25f)},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f);
    }
}

TEST(CanvasScalerTest, DegenerateSizesAndOutOfRangeMatch) {
    // A zero width on either side leaves no usable ratio, so the scale falls back to 1. A match of
    // 7 acts like 1.
    EXPECT_EQ(CanvasScaler::ScaleWithScreenSize({0, 960}, {1080, 1920}, 0), 1);
    EXPECT_EQ(CanvasScaler::ScaleWithScreenSize({540, 960}, {0, 1920}, 0), 1);
    EXPECT_NEAR(CanvasScaler::ScaleWithScreenSize({1080, 2340}, {1080, 1920}, 7), 2340.0f / 1920.0f, 1e-5f);
}

class CanvasLayoutTest : public quarrow::test::UIFixture {};

struct CanvasCase {
    int w, h;
    float match;
    Vector2 canvasSize;
};

TEST_F(CanvasLayoutTest, CanvasRectCoversTheScreenInCanvasUnits) {
    // Canvas size is screen size divided by scale: 2400x1080 matched to height has scale 0.5625,
    // so the canvas is about 4266.7 by 1920 units.
    const CanvasCase cases[] = {
        {540, 960, 0, {1080, 1920}},
        {1080, 2340, 0, {1080, 2340}},
        {1080, 2340, 1, {1080 / (2340.0f / 1920), 1920}},
        {2400, 1080, 1, {2400 / (1080.0f / 1920), 1920}},
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " match " << c.match);
        engine::Screen::SetSize(c.w, c.h);
        engine::Canvas* canvas = MakeCanvas();
        canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
        canvas->UpdateLayout();
        engine::RectTransform* rt = canvas->GetRectTransform();
        EXPECT_NEAR(rt->Size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(rt->Size().y, c.canvasSize.y, 0.01f);
        // The world rectangle is in pixels, so it equals the screen whatever the scale.
        const engine::Rect world = rt->GetWorldRect();
        EXPECT_NEAR(world.x, 0, 0.01f);
        EXPECT_NEAR(world.y, 0, 0.01f);
        EXPECT_NEAR(world.width, c.w, 0.01f);
        EXPECT_NEAR(world.height, c.h, 0.01f);
        // A child anchored to the top-right corner follows the screen edge.
        engine::GameObject* corner = engine::GameObject::CreateWith<engine::RectTransform>("corner", rt);
        RT(corner)->SetAnchorMin({1, 1});
        RT(corner)->SetAnchorMax({1, 1});
        RT(corner)->SetPivot({1, 1});
        RT(corner)->SetSizeDelta({100, 100});
        // The corner is 100 canvas units wide, hence 100 * s pixels.
        const float s = canvas->ScaleFactor();
        const engine::Rect cr = RT(corner)->GetWorldRect();
        EXPECT_NEAR(cr.XMax(), c.w, 0.01f);
        EXPECT_NEAR(cr.YMax(), c.h, 0.01f);
        EXPECT_NEAR(cr.width, 100 * s, 0.01f);
        // Removes this case's canvas and its corner child before the next one is built.
        engine::DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(CanvasLayoutTest, ScreenResizeRelaysOutOnUpdate) {
    engine::Canvas* canvas = MakeCanvas();
    engine::Image* bar = MakeFullImage(canvas->GetTransform(), "bar");
    EXPECT_NEAR(bar->GetRectTransform()->GetWorldRect().width, 540, 0.01f);
    engine::Screen::SetSize(1080, 2340);
    // Existing canvases pick up the new screen size here; the bar's width goes from 540 to 1080
    // pixels without being touched itself.
    engine::Canvas::UpdateAllLayouts();
    EXPECT_NEAR(bar->GetRectTransform()->GetWorldRect().width, 1080, 0.01f);
    EXPECT_NEAR(bar->GetRectTransform()->GetWorldRect().height, 2340, 0.01f);
}

TEST_F(CanvasLayoutTest, ConstantPixelSizeUsesItsFactor) {
    engine::Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    EXPECT_EQ(canvas->ScaleFactor(), 2);
    // A factor of 0 would collapse the canvas, so 1 is used in its place.
    scaler->scaleFactor = 0;
    EXPECT_EQ(canvas->ScaleFactor(), 1);
}

}  // namespace
