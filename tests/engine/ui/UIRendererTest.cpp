/*
 * Lays out small canvases, has UIRenderer collect them into a draw list and checks the number,
 * order, geometry and colour of the commands. Tests of overlay canvases mostly go through the
 * Overlay helper, while the camera tests pass their camera to Collect directly. Layout and
 * raycasts count y upwards from the bottom of the 960 pixel screen, but draw commands count it
 * downwards from the top, so a layout height y is expected at 960 - y. One canvas unit is half a
 * pixel throughout.
 */
#include "engine/ui/detail/UIRenderer.h"

#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusOverlay.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

using engine::DrawCommand;
using engine::DrawList;
using engine::Image;

namespace {

class UIRendererTest : public quarrow::test::UIFixture {
protected:
    // A null camera asks for the canvases drawn as overlays. Each call collects afresh into a new
    // list, so tests can change the scene and call it again.
    DrawList Overlay() {
        DrawList out;
        engine::UIRenderer::Collect(nullptr, out);
        return out;
    }
};

TEST_F(UIRendererTest, ImagesInHierarchyOrderInTopLeftPixels) {
    engine::Canvas* canvas = MakeCanvas();
    Image* a = MakeImage(canvas->GetTransform(), "a", {100, 200, 200, 100});
    Image* b = MakeImage(canvas->GetTransform(), "b", {0, 0, 20, 20});
    // Created after b on purpose: it must still be listed before b, because the list follows the
    // hierarchy and not the order of creation.
    MakeImage(a->GetTransform(), "a-child", {0, 0, 10, 10});
    a->color = {1, 0, 0, 1};
    const DrawList list = Overlay();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Image);
    EXPECT_EQ(list[0].color, a->color);
    // a spans pixels x 50..150, y 100..150 bottom-up; drawn top-down that is y 810..860.
    EXPECT_EQ(list[0].corners[0], engine::Vector2(50, 860));   // bottom-left
    EXPECT_EQ(list[0].corners[1], engine::Vector2(50, 810));   // top-left
    EXPECT_EQ(list[0].corners[2], engine::Vector2(150, 810));  // top-right
    EXPECT_EQ(list[0].corners[3], engine::Vector2(150, 860));  // bottom-right
    EXPECT_EQ(list[1].corners[0], engine::Vector2(50, 860));    // the child comes right after its parent
    // The bottom edge of the screen, y 0 in layout, is y 960 in the list.
    EXPECT_EQ(list[2].corners[0], engine::Vector2(0, 960));     // then b
    (void)b;
}

TEST_F(UIRendererTest, TransparentGraphicsAndGroupsAreNotDrawn) {
    engine::Canvas* canvas = MakeCanvas();
    Image* visible = MakeImage(canvas->GetTransform(), "visible", {0, 0, 100, 100});
    Image* clear = MakeImage(canvas->GetTransform(), "clear", {0, 0, 100, 100});
    clear->color.a = 0;
    engine::GameObject* panel = MakeRect(canvas->GetTransform(), "panel", {0, 0, 500, 500});
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    Image* inPanel = MakeImage(panel->GetTransform(), "inPanel", {0, 0, 100, 100});
    engine::GameObject* sub = MakeRect(panel->GetTransform(), "sub", {0, 0, 100, 100});
    auto* subGroup = sub->AddComponent<engine::CanvasGroup>();
    Image* inSub = MakeImage(sub->GetTransform(), "inSub", {0, 0, 100, 100});
    inSub->color.a = 0.5f;

    // Both groups are at one half, so inPanel gets 0.5 × 1 and inSub gets 0.5 × 0.5 × 0.5 = 0.125.
    group->alpha = 0.5f;
    subGroup->alpha = 0.5f;
    DrawList list = Overlay();
    ASSERT_EQ(list.size(), 3u);  // visible, inPanel, inSub
    EXPECT_FLOAT_EQ(list[0].color.a, 1);
    EXPECT_FLOAT_EQ(list[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list[2].color.a, 0.125f);  // nested groups multiply, then the image's own alpha

    // Only inSub lies under this group, so visible and inPanel remain.
    subGroup->alpha = 0;
    EXPECT_EQ(Overlay().size(), 2u);
    // An outer group at 0 takes everything below it out of the list, leaving visible alone.
    group->alpha = 0;
    EXPECT_EQ(Overlay().size(), 1u);
    group->alpha = 1;
    subGroup->alpha = 1;
    // With both groups opaque again, disabling one image drops just that image; inSub is still
    // drawn.
    inPanel->SetEnabled(false);
    EXPECT_EQ(Overlay().size(), 2u);
    // Deactivating the panel removes its whole subtree, inSub included.
    panel->SetActive(false);
    EXPECT_EQ(Overlay().size(), 1u);
    (void)visible;
}

TEST_F(UIRendererTest, OffscreenGraphicsAreLeftOut) {
    engine::Canvas* canvas = MakeCanvas();
    // Ends at unit -400, or pixel -200, left of the screen; the next one starts at pixel 2500,
    // above it.
    MakeImage(canvas->GetTransform(), "left", {-500, 0, 100, 100});
    MakeImage(canvas->GetTransform(), "above", {0, 5000, 100, 100});
    EXPECT_TRUE(Overlay().empty());
}

TEST_F(UIRendererTest, MaskEmitsClipAroundItsChildren) {
    engine::Canvas* canvas = MakeCanvas();
    Image* view = MakeImage(canvas->GetTransform(), "view", {0, 0, 400, 400});
    auto* mask = view->GetGameObject()->AddComponent<engine::Mask>();
    MakeImage(view->GetTransform(), "row", {0, 0, 400, 100});
    // Pixels 500..550 are on the screen but above the 200 pixel high viewport, so it is the mask's
    // area that leaves this row out.
    MakeImage(view->GetTransform(), "hidden-row", {0, 1000, 400, 100});  // scrolled out of the viewport
    MakeImage(canvas->GetTransform(), "after", {0, 0, 10, 10});
    DrawList list = Overlay();
    // The view's own image, the clip, the row, the unclip and then the image after it. The mask's
    // own graphic comes before the clip, and the unclip must come before the sibling or that would
    // be clipped too.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Image);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::Clip);
    // The view covers pixels 0..200 from the bottom, so its top edge is at 960 - 200 = 760.
    EXPECT_EQ(list[1].rect, (engine::Rect{0, 760, 200, 200}));
    EXPECT_EQ(list[2].kind, DrawCommand::Kind::Image);
    EXPECT_EQ(list[3].kind, DrawCommand::Kind::Unclip);
    EXPECT_EQ(list[4].kind, DrawCommand::Kind::Image);
    // Drops the view's own image but keeps the clipping.
    mask->showMaskGraphic = false;
    EXPECT_EQ(Overlay().front().kind, DrawCommand::Kind::Clip);
    // A mask inside a mask pushes a second clip area (the renderer intersects them) and pops both.
    engine::GameObject* inner = MakeRect(view->GetTransform(), "inner", {0, 0, 100, 100});
    inner->AddComponent<engine::Mask>();
    MakeImage(inner->GetTransform(), "cell", {0, 0, 50, 50});
    list = Overlay();
    std::vector<DrawCommand::Kind> kinds;
    for (const DrawCommand& c : list) kinds.push_back(c.kind);
    using K = DrawCommand::Kind;
    // Clips and unclips must stay paired and nested: the cell sits inside both areas, and both are
    // closed before the image that follows the view.
    EXPECT_EQ(kinds, (std::vector<K>{K::Clip, K::Image, K::Clip, K::Image, K::Unclip, K::Unclip, K::Image}));
    // The inner area is 50 pixels high at the bottom, so it starts at 960 - 50 = 910.
    EXPECT_EQ(list[2].rect, (engine::Rect{0, 910, 50, 50}));
}

TEST_F(UIRendererTest, TextAndFilledImageCommands) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* label = MakeRect(canvas->GetTransform(), "label", {100, 100, 400, 100});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Уровень 12 — Επίπεδο";
    text->fontSize = 48;
    text->alignment = engine::TextAnchor::MiddleCenter;
    Image* bar = MakeImage(canvas->GetTransform(), "bar", {0, 0, 100, 100});
    bar->type = engine::DrawImageMode::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    bar->SetFillAmount(0.3f);
    DrawList list = Overlay();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list[0].text, text->text);
    EXPECT_FLOAT_EQ(list[0].fontSize, 24);  // canvas units to pixels
    // Units 100..200 in height are pixels 50..100 from the bottom, so the top edge is at 960 - 100
    // = 860.
    EXPECT_EQ(list[0].rect, (engine::Rect{50, 860, 200, 50}));
    EXPECT_EQ(list[0].alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(list[0].font, nullptr);
    // A text without a font of its own gets the default font.
    auto dejavu = engine::Font::Load(QUARROW_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf");
    ASSERT_TRUE(dejavu);
    engine::Text::SetDefaultFont(dejavu);
    EXPECT_EQ(Overlay()[0].font, dejavu);
    // The default font is static and shared by texts, so it is cleared once checked. The list used
    // below was collected before the font was set.
    engine::Text::SetDefaultFont(nullptr);
    EXPECT_EQ(list[1].imageMode, engine::DrawImageMode::Filled);
    EXPECT_FLOAT_EQ(list[1].fillAmount, 0.3f);
    // Nothing filled and nothing written: neither may leave an empty command behind.
    bar->SetFillAmount(0);
    text->text.clear();
    EXPECT_TRUE(Overlay().empty());
}

// A text scales with its rectangle: under a window scaled while it pops in, it is drawn as its full-size
// layout scaled into the smaller rectangle; collapsed, it is not drawn at all.
TEST_F(UIRendererTest, TextScalesWithItsRectangle) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* window = MakeRect(canvas->GetTransform(), "window", {100, 100, 800, 600});
    engine::GameObject* label = MakeRect(window->GetTransform(), "label", {40, 40, 720, 300});
    auto* text = label->AddComponent<engine::Text>();
    text->text = "A body text long enough to wrap over lines";
    text->fontSize = 44;
    struct Case {
        float scale;
        bool drawn;
    };
    // The unscaled layout is the yardstick for the cases below: 720×300 units give a rectangle of
    // 360×150 pixels.
    const DrawList rest = Overlay();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_FLOAT_EQ(rest[0].textScale, 1);
    // The cases include an overshoot above full size and a full collapse. At 0.5 the rectangle is
    // 180×75 pixels and textScale is 0.5.
    for (const Case c : {Case{1, true}, Case{0.5f, true}, Case{0.1f, true}, Case{1.08f, true}, Case{0, false}}) {
        window->GetTransform()->SetLocalScale({c.scale, c.scale, 1});
        const DrawList list = Overlay();
        ASSERT_EQ(list.size(), c.drawn ? 1u : 0u) << c.scale;
        if (!c.drawn) continue;
        EXPECT_NEAR(list[0].textScale, c.scale, 1e-5) << c.scale;
        // The font size stays at 44 / 2 = 22 whatever the scale; the shrinking is carried by
        // textScale alone, so line breaks need not change while the window grows.
        EXPECT_FLOAT_EQ(list[0].fontSize, 22) << "laid out at its full size";
        EXPECT_NEAR(list[0].rect.width, rest[0].rect.width * c.scale, 1e-3) << c.scale;
        EXPECT_NEAR(list[0].rect.height, rest[0].rect.height * c.scale, 1e-3) << c.scale;
    }
}

TEST_F(UIRendererTest, CanvasesDrawBySortingOrder) {
    // Made first but sorted last, so creation order alone would give the wrong result.
    engine::Canvas* top = MakeCanvas("top", 10);
    engine::Canvas* bottom = MakeCanvas("bottom", 0);
    MakeImage(top->GetTransform(), "t", {0, 0, 10, 10})->color = {0, 0, 1, 1};
    MakeImage(bottom->GetTransform(), "b", {0, 0, 10, 10})->color = {0, 1, 0, 1};
    DrawList list = Overlay();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(list[1].color, (engine::Color{0, 0, 1, 1}));
}

TEST_F(UIRendererTest, FocusOverlayReadsItsMaterial) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("focus", canvas->GetTransform());
    RT(go)->SetAnchorMin({0, 0});
    RT(go)->SetAnchorMax({1, 1});
    RT(go)->SetSizeDelta({0, 0});
    auto* focus = go->AddComponent<engine::FocusOverlay>();
    // The component has a material as soon as it is added; the test only fills in its values.
    ASSERT_TRUE(focus->material);
    focus->material->SetVector("_Position", {0.5f, -0.5f, 0, 0});
    focus->material->SetFloat("_Radius", 1.3f);
    focus->material->SetFloat("_Aspect", 960.0f / 540.0f);
    focus->material->SetFloat("_SmoothStep", 0.13f);
    DrawList list = Overlay();
    ASSERT_EQ(list.size(), 1u);
    // This refers into list, so it must not be used after list is collected again below.
    const DrawCommand& c = list[0];
    EXPECT_EQ(c.kind, DrawCommand::Kind::FocusOverlay);
    EXPECT_EQ(c.rect, (engine::Rect{0, 0, 540, 960}));
    // Centred (0.5, -0.5) is three quarters across and three quarters down.
    EXPECT_NEAR(c.center.x, 405, 1e-3f);
    // The position runs from -1 to 1 with y upwards: x is (0.5 + 1) / 2 × 540 = 405, and y from
    // the top is (1 + 0.5) / 2 × 960 = 720.
    EXPECT_NEAR(c.center.y, 720, 1e-3f);
    EXPECT_NEAR(c.radius, 96, 1e-3f);  // 1.3 × 960 / 13
    // Scaled like the radius: 0.13 × 960 / 13.
    EXPECT_NEAR(c.smooth, 9.6f, 1e-3f);
    EXPECT_FLOAT_EQ(c.color.a, 0.7f);
    // The dark part catches the pointer, the hole lets it through to what lies below.
    Image* below = MakeFullImage(canvas->GetTransform(), "below");
    // It was created after the overlay and would cover it, so it is moved behind.
    below->GetTransform()->SetAsFirstSibling();
    // The centre drawn at y 720 from the top is 960 - 720 = 240 here.
    EXPECT_EQ(engine::UIRaycaster::Raycast({405, 240}), below);   // the spot's centre, bottom-left coordinates
    EXPECT_EQ(engine::UIRaycaster::Raycast({405, 330}), below);   // 90 px away: inside the 96 px hole
    EXPECT_EQ(engine::UIRaycaster::Raycast({405, 340}), focus);   // 100 px away: in the dark part
    focus->color.a = 0;
    list = Overlay();
    ASSERT_EQ(list.size(), 1u);  // only the image below
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Image);
}

}  // namespace

namespace {

class CameraCanvasTest : public quarrow::test::UIFixture {};

TEST_F(CameraCanvasTest, CameraCanvasFillsItsViewportAndDrawsWithItsCamera) {
    engine::GameObject* camGo = engine::GameObject::Create("GameCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    // The rect is in fractions of the screen from the bottom left, which gives pixels 480..960 in
    // height.
    cam->rect = {0, 0.5f, 1, 0.5f};  // the upper half of the screen
    engine::Canvas* canvas = MakeCanvas();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    Image* full = MakeFullImage(canvas->GetTransform(), "full");
    // MakeCanvas laid the canvas out as an overlay, so the layout is run again after the switch to
    // camera mode before the rectangle is read.
    engine::Canvas::UpdateAllLayouts();
    EXPECT_EQ(full->GetRectTransform()->GetWorldRect(), (engine::Rect{0, 480, 540, 480}));

    DrawList withCamera, overlay;
    // A canvas must turn up in exactly one of the two collections, or it would be drawn twice or
    // not at all.
    engine::UIRenderer::Collect(cam, withCamera);
    engine::UIRenderer::Collect(nullptr, overlay);
    ASSERT_EQ(withCamera.size(), 1u);
    EXPECT_TRUE(overlay.empty());
    EXPECT_EQ(withCamera[0].corners[1], engine::Vector2(0, 0));     // top-left in draw pixels
    EXPECT_EQ(withCamera[0].corners[0], engine::Vector2(0, 480));   // bottom-left
    EXPECT_EQ(engine::UIRaycaster::Raycast({270, 700}), full);
    EXPECT_EQ(engine::UIRaycaster::Raycast({270, 200}), nullptr);   // outside the camera's viewport

    // Without an enabled camera it draws as an overlay over the whole screen.
    cam->SetEnabled(false);
    // Emptied so that the counts below come from the second collection alone.
    withCamera.clear();
    overlay.clear();
    engine::UIRenderer::Collect(cam, withCamera);
    engine::UIRenderer::Collect(nullptr, overlay);
    EXPECT_TRUE(withCamera.empty());
    ASSERT_EQ(overlay.size(), 1u);
    // No explicit layout update is made here: after the collections the rectangle must already
    // match the full screen.
    EXPECT_EQ(full->GetRectTransform()->GetWorldRect(), (engine::Rect{0, 0, 540, 960}));
}

TEST_F(CameraCanvasTest, OverlayCanvasesAreHitBeforeCameraCanvases) {
    engine::GameObject* camGo = engine::GameObject::Create("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    // The sorting orders favour the camera canvas, 10 against -10, to show that they do not
    // outweigh the overlay mode.
    engine::Canvas* overlay = MakeCanvas("overlay", -10);
    engine::Canvas* withCam = MakeCanvas("withCam", 10);
    withCam->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    withCam->worldCamera = cam;
    Image* top = MakeFullImage(overlay->GetTransform(), "top");
    MakeFullImage(withCam->GetTransform(), "under");
    EXPECT_EQ(engine::UIRaycaster::Raycast({270, 480}), top);
}

TEST_F(CameraCanvasTest, PreserveAspectFitsTheSpriteAboutThePivot) {
    engine::Canvas* canvas = MakeCanvas();
    Image* icon = MakeImage(canvas->GetTransform(), "icon", {0, 0, 400, 200});  // 200×100 px
    icon->sprite = engine::Sprite::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50"/>)");
    ASSERT_TRUE(icon->sprite);
    icon->preserveAspect = true;
    // Moving the pivot to the middle would shift the rect, so the position is then set to the
    // rect's own centre in units.
    icon->GetRectTransform()->SetPivot({0.5f, 0.5f});
    icon->GetRectTransform()->SetAnchoredPosition({200, 100});  // keeps the rect at pixels 0..200 × 0..100
    DrawList list;
    engine::UIRenderer::Collect(nullptr, list);
    ASSERT_EQ(list.size(), 1u);
    // A square picture in a 2:1 rectangle: 100×100 px, centred.
    EXPECT_EQ(list[0].corners[0], engine::Vector2(50, 960));
    // The 100 pixels of spare width split into 50 on each side of the centred pivot, giving x
    // 50..150; the full height is used, y 860..960.
    EXPECT_EQ(list[0].corners[2], engine::Vector2(150, 860));
}

}  // namespace
