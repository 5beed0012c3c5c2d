/*
 * Checks the draw list that RenderPipeline::Build makes from the scene, then the data it draws
 * from: registered component fields, sprite sizes and material parameters. The pipeline tests
 * place cameras, sprites and lines, call Build, and search the commands for order, position, width
 * and colour. With the fixture's camera setup and a 540 × 960 screen, one world unit is 96 px and
 * the world origin sits at pixel (270, 480). The canvas collector, the scene and the Calls log are
 * shared state, so the fixture clears them before each pipeline test.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// At the 100 pixels per unit that MakeSprite sets, this picture measures 1 × 0.5 world units.
const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50"/></svg>)";

// Collector is a free function with no object to keep results in, so the order of its calls is
// logged here.
std::vector<std::string> Calls;

// A null camera stands for the overlay pass, which belongs to no camera. Each call adds one
// visible and one transparent command, so a test can tell whether the pipeline filters what a
// collector returns.
void Collector(const Camera* camera, DrawList& out) {
    Calls.push_back(camera ? camera->GetGameObject()->Name() : "overlay");
    DrawCommand visible;
    visible.kind = DrawCommand::Kind::Text;
    visible.text = camera ? camera->GetGameObject()->Name() : "overlay";
    out.push_back(visible);
    DrawCommand hidden = visible;
    hidden.color.a = 0;  // a fully transparent layer is not drawn
    out.push_back(hidden);
}

class RenderPipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Reset();
        Screen::SetSize(540, 960);
        Calls.clear();
        // The collector is global to the pipeline. One left over from another test would add text
        // commands to this test's list.
        RenderPipeline::SetCanvasCollector(nullptr);
    }
    void TearDown() override {
        RenderPipeline::SetCanvasCollector(nullptr);
        SceneManager::Reset();
    }
    // The default mask of -1 has every bit set, so the camera draws each layer. At z = 10 and
    // looking down −z, it has the sprites at z = 0 in front of it.
    Camera* MakeCamera(const char* name, float depth, int mask = -1) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition({0, 0, 10});
        Camera* c = go->AddComponent<Camera>();
        c->depth = depth;
        c->cullingMask = mask;
        return c;
    }
    // Each call creates a Sprite of its own, although the picture is the same. SpriteOrder relies
    // on that: it matches by sprite pointer, and a shared sprite would report several names for
    // one command.
    SpriteRenderer* MakeSprite(const char* name, int order, int layer = 0, Vector3 pos = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::FromSvg(kSquare);
        r->sortingOrder = order;
        r->pixelsPerUnit = 100;
        return r;
    }
};

// Names of the sprites drawn, by their draw order, read back through the command's sprite.
std::vector<std::string> SpriteOrder(const DrawList& list, const std::vector<SpriteRenderer*>& renderers) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list) {
        // Without the null check, an image command with no sprite would match a renderer whose
        // sprite is also null.
        if (c.kind != DrawCommand::Kind::Image || !c.sprite) continue;
        for (SpriteRenderer* r : renderers) {
            if (r->sprite == c.sprite) out.push_back(r->GetGameObject()->Name());
        }
    }
    return out;
}

}  // namespace

TEST_F(RenderPipelineTest, CamerasDrawByDepthAndRenderersBySortingOrderThenHierarchy) {
    MakeCamera("front", 5);
    MakeCamera("back", -1);
    // The expected order is d (-3), b (0), then a and c. Those two tie at 2, so the one created
    // first is drawn first.
    std::vector<SpriteRenderer*> rs = {MakeSprite("a", 2), MakeSprite("b", 0), MakeSprite("c", 2), MakeSprite("d", -3)};
    RenderPipeline::SetCanvasCollector(&Collector);
    const DrawList& list = RenderPipeline::Build();
    const std::vector<std::string> once = {"d", "b", "a", "c"};
    std::vector<std::string> twice = once;
    // Both cameras see all four sprites, so the whole sequence appears once for each camera.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(SpriteOrder(list, rs), twice);
    EXPECT_EQ(Calls, (std::vector<std::string>{"back", "front", "overlay"}));
    int texts = 0;
    for (const DrawCommand& c : list) {
        if (c.kind == DrawCommand::Kind::Text) {
            ++texts;
            EXPECT_GT(c.color.a, 0);
        }
    }
    // Three collector calls push six text commands, and the three transparent ones must be gone.
    EXPECT_EQ(texts, 3);
    // Each camera's part is clipped to its viewport and ends with an unclip.
    EXPECT_EQ(list.front().kind, DrawCommand::Kind::Clip);
    EXPECT_EQ(list.front().rect, (Rect{0, 0, 540, 960}));
}

TEST_F(RenderPipelineTest, CullingMaskAlphaZeroAndDisabledRenderersAreLeftOut) {
    // The mask 1 << 3 admits layer 3 alone. Each sprite except "on" breaks exactly one condition,
    // so an extra name in the result points to the check that failed.
    MakeCamera("cam", 0, 1 << 3);
    SpriteRenderer* onLayer = MakeSprite("on", 0, 3);
    SpriteRenderer* offLayer = MakeSprite("off", 0, 4);
    SpriteRenderer* clear = MakeSprite("clear", 0, 3);
    clear->color.a = 0;
    SpriteRenderer* disabled = MakeSprite("disabled", 0, 3);
    disabled->SetEnabled(false);
    SpriteRenderer* inactive = MakeSprite("inactive", 0, 3);
    inactive->GetGameObject()->SetActive(false);
    EXPECT_EQ(SpriteOrder(RenderPipeline::Build(), {onLayer, offLayer, clear, disabled, inactive}),
              std::vector<std::string>{"on"});
}

TEST_F(RenderPipelineTest, SpritesBecomeQuadsInTopLeftPixelsThroughTheirTransform) {
    Camera* cam = MakeCamera("cam", 0);
    cam->clearFlags = CameraClearFlags::Nothing;
    // 96 px a unit (orthographic size 5 on 960 px). The sprite is 1 × 0.5 units at 100 px a unit.
    SpriteRenderer* r = MakeSprite("s", 0, 0, {1, 2, 0});
    const DrawList& list = RenderPipeline::Build();
    const DrawCommand* img = nullptr;
    for (const DrawCommand& c : list) {
        if (c.kind == DrawCommand::Kind::Image && c.sprite) img = &c;
    }
    ASSERT_NE(img, nullptr);
    // World y grows upwards and draw-list y grows downwards from the top. The centre (1, 2)
    // therefore lands at (366, 288), and the bottom edge has a larger y than the top edge.
    const float cx = 270 + 96, cy = 480 - 2 * 96;
    EXPECT_NEAR(img->corners[0].x, cx - 48, 1e-3f);  // bottom-left
    EXPECT_NEAR(img->corners[0].y, cy + 24, 1e-3f);
    EXPECT_NEAR(img->corners[2].x, cx + 48, 1e-3f);  // top-right
    EXPECT_NEAR(img->corners[2].y, cy - 24, 1e-3f);

    // The flip acts in the sprite's own space, before scale and rotation. The scaled corner (1,
    // -0.5) turned by 90° becomes (0.5, 1), which is 48 px right of the centre and 96 px above it.
    r->flipX = true;
    r->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    r->GetTransform()->SetLocalScale({2, 2, 1});
    const DrawList& turned = RenderPipeline::Build();
    for (const DrawCommand& c : turned) {
        if (c.kind == DrawCommand::Kind::Image && c.sprite) img = &c;
    }
    // Turned a quarter left and doubled: the picture's bottom-left (flipped: local bottom-right,
    // (+0.5, -0.25) × 2) lands at (+0.5, +1) units from the centre.
    EXPECT_NEAR(img->corners[0].x, cx + 48, 1e-2f);
    EXPECT_NEAR(img->corners[0].y, cy - 96, 1e-2f);
}

TEST_F(RenderPipelineTest, LineWidthsAndColoursRunAlongTheLength) {
    MakeCamera("cam", 0);
    GameObject* go = GameObject::Create("line");
    auto* line = go->AddComponent<LineRenderer>();
    // The segments are 1 and 2 units long, so the middle point lies at a third of the length and
    // not at half. This uneven spacing tells interpolation by distance from interpolation by point
    // index.
    line->positions = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    const DrawList& list = RenderPipeline::Build();
    const DrawCommand* c = nullptr;
    for (const DrawCommand& d : list) {
        if (d.kind == DrawCommand::Kind::Polyline) c = &d;
    }
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->points.size(), 3u);
    EXPECT_NEAR(c->points[2].x, 270 + 3 * 96, 1e-3f);
    EXPECT_NEAR(c->widths[0], 0.5f * 96, 1e-3f);
    // A third of the way from 0.5 to 0.1 is about 0.367 units, or 35.2 px. Going by index would
    // give 0.3 units, or 28.8 px.
    EXPECT_NEAR(c->widths[1], (0.5f - 0.4f / 3) * 96, 1e-3f);
    EXPECT_NEAR(c->colors[1].r, 2.0f / 3, 1e-4f);
    // With both ends transparent no part of the line can show, so no polyline command is expected.
    line->startColor.a = line->endColor.a = 0;
    for (const DrawCommand& d : RenderPipeline::Build()) EXPECT_NE(d.kind, DrawCommand::Kind::Polyline);
}

TEST_F(RenderPipelineTest, AGrowingLineKeepsItsPointsAndMovesThemAllWhenItsCameraMoves) {
    Camera* cam = MakeCamera("cam", 0);
    GameObject* go = GameObject::Create("stroke");
    auto* line = go->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.1f;
    line->startColor = line->endColor = {0.2f, 0.2f, 0.3f, 1};
    // Returns a copy, so the command stays valid through later builds. If no polyline is found,
    // the default command has no points and the size check below fails.
    auto polyline = [] {
        for (const DrawCommand& d : RenderPipeline::Build()) {
            if (d.kind == DrawCommand::Kind::Polyline) return d;
        }
        return DrawCommand{};
    };
    std::vector<Vector2> expected;
    // The list is built again after every added point, and all earlier points are compared each
    // time. An error in carrying points over from one build to the next would show at the step
    // where it happens.
    for (int i = 0; i < 50; ++i) {
        const Vector3 p{0.01f * float(i), 0.02f * std::sin(float(i)), 0};
        line->positions.push_back(p);
        const Vector3 s = cam->WorldToScreenPoint(p);
        // WorldToScreenPoint measures y from the bottom of the screen and the draw list from the
        // top, hence the subtraction.
        expected.push_back({s.x, float(Screen::Height()) - s.y});
        const DrawCommand c = polyline();
        // Asserted and not just expected, because the loop below indexes c.points up to this size.
        ASSERT_EQ(c.points.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(c.points[k].x, expected[k].x, 1e-3f);
            EXPECT_NEAR(c.points[k].y, expected[k].y, 1e-3f);
        }
        // One width and one colour serve a line of one width and colour, and the same object draws it.
        EXPECT_EQ(c.widths.size(), 1u);
        EXPECT_TRUE(c.colors.empty());
        EXPECT_EQ(c.owner, DrawCommand::OwnerOf(line->Id().index, line->Id().generation));
    }
    // A point changed in the middle, and then the camera moved: every point follows.
    line->positions[10].y += 0.5f;
    EXPECT_NEAR(polyline().points[10].y, expected[10].y - 0.5f * 96, 1e-2f);
    // The line itself is untouched here. Moving the camera one unit right shifts every point 96 px
    // left. Only x is compared, since expected still holds the old y of point 10.
    cam->GetTransform()->SetPosition(cam->GetTransform()->Position() + Vector3{1, 0, 0});
    const DrawCommand moved = polyline();
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(moved.points[k].x, expected[k].x - 96, 1e-2f) << k;
}

TEST_F(RenderPipelineTest, RegisteredFieldsReadFromPrefabJson) {
    // Comes first because the lookups by name below need the component types to be registered.
    RegisterRenderComponents();
    const ComponentType* type = ComponentRegistry::FindByName("SpriteRenderer");
    ASSERT_NE(type, nullptr);
    for (const char* f : {"sprite", "color", "flipX", "flipY", "sortingOrder", "size", "pixelsPerUnit", "pivot"}) {
        EXPECT_NE(type->FindField(f), nullptr) << f;
    }
    auto sprite = Sprite::FromSvg(kSquare);
    FieldContext ctx;
    // Stands in for the asset loader: it knows a single path and returns null for others, which
    // drives the failing read below. The lambda assetPath does the reverse, from pointer to path,
    // so that write can restore the JSON.
    ctx.loadAsset = [&](const std::string& kind, const std::string& path) -> std::shared_ptr<void> {
        return kind == "sprite" && path == "pictures/a.svg" ? sprite : nullptr;
    };
    ctx.assetPath = [&](const void* asset) { return asset == sprite.get() ? std::string("pictures/a.svg") : std::string(); };
    GameObject* go = GameObject::Create("s");
    auto* r = go->AddComponent<SpriteRenderer>();
    std::string error;
    EXPECT_TRUE(type->FindField("sprite")->read(*r, nlohmann::json{{"asset", "pictures/a.svg"}}, ctx, error)) << error;
    EXPECT_EQ(r->sprite, sprite);
    EXPECT_EQ(type->FindField("sprite")->write(*r, ctx), (nlohmann::json{{"asset", "pictures/a.svg"}}));
    // A failed load has to name the missing path in the error text, so that a broken prefab can be
    // traced.
    EXPECT_FALSE(type->FindField("sprite")->read(*r, nlohmann::json{{"asset", "pictures/missing.svg"}}, ctx, error));
    EXPECT_NE(error.find("missing.svg"), std::string::npos);
    // A bare path string is refused; the reference must be an object with an "asset" key.
    EXPECT_FALSE(type->FindField("sprite")->read(*r, nlohmann::json("pictures/a.svg"), ctx, error));

    const ComponentType* cam = ComponentRegistry::FindByName("Camera");
    ASSERT_NE(cam, nullptr);
    auto* c = go->AddComponent<Camera>();
    EXPECT_TRUE(cam->FindField("rect")->read(*c, nlohmann::json::array({0.1, 0, 0.8, 1}), ctx, error)) << error;
    EXPECT_FLOAT_EQ(c->rect.width, 0.8f);
    // Enum values are read by name, and an unknown name such as "Sky" makes the read fail.
    EXPECT_TRUE(cam->FindField("clearFlags")->read(*c, nlohmann::json("Depth"), ctx, error)) << error;
    EXPECT_EQ(c->clearFlags, CameraClearFlags::Depth);
    EXPECT_FALSE(cam->FindField("clearFlags")->read(*c, nlohmann::json("Sky"), ctx, error));
    for (const char* f : {"positions", "startWidth", "endWidth", "startColor", "endColor", "sortingOrder", "useWorldSpace"}) {
        EXPECT_NE(ComponentRegistry::FindByName("LineRenderer")->FindField(f), nullptr) << f;
    }
}

// Explicit width and height are used when present, and the viewBox fills in what is missing. With
// height 50 and a 200 × 100 viewBox, the width is 50 × 200 / 100 = 100. A "px" suffix is accepted,
// and 20.5 rounds to 21.
TEST(SpriteTest, SizeComesFromTheSvgRootOrThePngHeader) {
    struct Case {
        const char* svg;
        int w, h;
    };
    const Case cases[] = {
        {R"(<svg width="128" height="64">)", 128, 64},
        {R"(<svg viewBox="0 0 300 150" xmlns="http://www.w3.org/2000/svg">)", 300, 150},
        {R"(<?xml version="1.0"?><svg height="50" viewBox="0,0,200,100">)", 100, 50},
        {R"(<svg width="40px" height="20.5px">)", 40, 21},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_TRUE(Sprite::ParseSvgSize(c.svg, w, h)) << c.svg;
        EXPECT_EQ(w, c.w) << c.svg;
        EXPECT_EQ(h, c.h) << c.svg;
    }
    // Too large for a picture, and far too large for an int: refused before any conversion.
    for (const char* huge : {R"(<svg width="24e8" viewBox="0 0 128 128">)", R"(<svg height="1e30" width="5">)",
                             R"(<svg width="16385" height="1">)", R"(<svg width="1" viewBox="0 0 1e-30 7e30">)"}) {
        // 24e8 is above the largest 32-bit int, 2147483647. In the last case both inputs are
        // parsed as small or valid numbers, but the height derived from the ratio is about 7e60,
        // beyond even a float's range.
        int w = 0, h = 0;
        EXPECT_FALSE(Sprite::ParseSvgSize(huge, w, h)) << huge;
    }
    // The loads below are meant to fail, so console logging is off while they run. The switch is
    // global and has to be turned on again afterwards.
    Log::SetConsoleEnabled(false);
    EXPECT_EQ(Sprite::FromSvg("<svg width=\"10em\" height=\"3em\"></svg>"), nullptr);
    EXPECT_EQ(Sprite::FromSvg("not a picture"), nullptr);
    EXPECT_EQ(Sprite::FromPng({1, 2, 3}), nullptr);
    EXPECT_EQ(Sprite::Load("/nonexistent/file.svg"), nullptr);
    Log::SetConsoleEnabled(true);
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                           0, 0, 1, 0, 0, 0, 0, 32, 8, 6, 0, 0, 0};
    // The bytes stop within the header, so the size must be read without decoding any picture
    // data.
    auto s = Sprite::FromPng(png);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 256);
    EXPECT_EQ(s->Height(), 32);
    // Ids belong to the sprite object and not to its content: the same SVG loaded twice gives two
    // ids.
    EXPECT_NE(Sprite::FromSvg(kSquare)->Id(), Sprite::FromSvg(kSquare)->Id());
}

TEST(MaterialTest, ParametersAreNamedAndClonesAreIndependent) {
    Material shared("Focus");
    EXPECT_FALSE(shared.HasProperty("_Radius"));
    // An unset float reads as 0, so HasProperty is the way to tell "never set" from "set to 0".
    EXPECT_EQ(shared.GetFloat("_Radius"), 0);
    shared.SetFloat("_Radius", 4.5f);
    shared.SetVector("_Position", {0.25f, -0.5f, 0, 0});
    EXPECT_TRUE(shared.HasProperty("_Radius"));
    EXPECT_TRUE(shared.HasProperty("_Position"));
    EXPECT_EQ(shared.GetVector("_Position"), Vector4(0.25f, -0.5f, 0, 0));
    auto mine = shared.Clone();
    // The clone starts as a separate copy, so writing 20 to it leaves the 4.5 in the shared
    // material alone.
    mine->SetFloat("_Radius", 20);
    EXPECT_EQ(shared.GetFloat("_Radius"), 4.5f);
    EXPECT_EQ(mine->GetFloat("_Radius"), 20);
}
