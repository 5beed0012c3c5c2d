#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/log/Log.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {

const char* kPanelSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
<rect x="0" y="4" width="64" height="60" rx="20" fill="#3B3355" fill-opacity="0.13"/>
<rect x="0" y="0" width="64" height="58" rx="20" fill="#FFFFFF"/></svg>)";

const char* kStarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">
<circle cx="64" cy="64" r="60" fill="#FFB23F"/>
<path d="M64 18 L77 50 L111 52 L85 74 L93 108 L64 90 L35 108 L43 74 L17 52 L51 50 Z" fill="#FFFFFF"/></svg>)";

const char* kBarSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="144" height="24" viewBox="0 0 144 24">
<rect x="0" y="0" width="144" height="24" rx="12" fill="#5B7CFA"/></svg>)";

const char* kTrackSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="24" viewBox="0 0 40 24">
<rect x="0" y="0" width="40" height="24" rx="12" fill="#FFFFFF"/></svg>)";

Color Hex(const char* h) { return *Color::FromHex(h); }

DrawCommand Quad(std::shared_ptr<Sprite> sprite, Rect r, Color color = {1, 1, 1, 1}) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Image;
    c.sprite = std::move(sprite);
    c.color = color;
    c.corners[0] = {r.x, r.YMax()};
    c.corners[1] = {r.x, r.y};
    c.corners[2] = {r.XMax(), r.y};
    c.corners[3] = {r.XMax(), r.YMax()};
    return c;
}

std::string Asset(const std::string& rel) { return std::string(QUARROW_SOURCE_DIR) + "/" + rel; }

// The golden scene: a background, a picture from inline SVG, a 9-sliced panel, a bar filled to 0.3,
// a radial fill, text in two fonts, a wide stroke line and a focus overlay corner.
DrawList GoldenScene() {
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, Hex("#FFF6E9")));

    DrawCommand panel = Quad(Sprite::FromSvg(kPanelSvg), {16, 16, 288, 150});
    panel.imageMode = DrawImageMode::Sliced;
    panel.border = {24, 24, 24, 24};
    panel.borderScale = 1;
    list.push_back(panel);

    list.push_back(Quad(Sprite::FromSvg(kStarSvg), {32, 32, 96, 96}));

    DrawCommand track = Quad(Sprite::FromSvg(kTrackSvg), {144, 120, 144, 24}, Hex("#E4DCEE"));
    track.imageMode = DrawImageMode::Sliced;
    track.border = {12, 12, 12, 12};
    track.borderScale = 1;
    list.push_back(track);
    DrawCommand fill = Quad(Sprite::FromSvg(kBarSvg), {144, 120, 144, 24});
    fill.imageMode = DrawImageMode::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.3f;
    list.push_back(fill);

    DrawCommand radial = Quad(Sprite::FromSvg(kStarSvg), {224, 184, 80, 80});
    radial.imageMode = DrawImageMode::Filled;
    radial.fillMethod = FillMethod::Radial360;
    radial.fillAmount = 0.3f;
    list.push_back(radial);

    DrawCommand title;
    title.kind = DrawCommand::Kind::Text;
    title.text = "Quarrow";
    title.font = Font::Load(Asset("assets/fonts/Comfortaa-Bold.ttf"));
    title.fontSize = 30;
    title.color = Hex("#3B3355");
    title.rect = {144, 32, 150, 40};
    title.alignment = TextAnchor::MiddleLeft;
    list.push_back(title);

    DrawCommand body = title;
    body.text = "Ünïcode Ωμέγα Жук";
    body.font = Font::Load(Asset("assets/fonts/DejaVuSans.ttf"));
    body.fontSize = 14;
    body.color = Hex("#A59DB8");
    body.rect = {144, 76, 150, 30};
    list.push_back(body);

    DrawCommand line;
    line.kind = DrawCommand::Kind::Polyline;
    line.points = {{30, 360}, {70, 220}, {120, 330}, {170, 240}, {200, 300}};
    line.widths = {10, 10, 10, 10, 4};
    line.colors = {Hex("#3B3355"), Hex("#3B3355"), Hex("#5B7CFA"), Hex("#5B7CFA"), Hex("#F26B6B")};
    list.push_back(line);

    DrawCommand poly;
    poly.kind = DrawCommand::Kind::Polygon;
    poly.color = Hex("#3CC47C");
    poly.paths = {{{220, 290}, {300, 300}, {290, 380}, {215, 370}}, {{240, 320}, {275, 325}, {265, 355}}};
    list.push_back(poly);

    DrawCommand overlay;
    overlay.kind = DrawCommand::Kind::FocusOverlay;
    overlay.rect = {0, 200, 200, 200};
    overlay.center = {70, 220};
    overlay.radius = 40;
    overlay.smooth = 12;
    overlay.color = Color{0.06f, 0.05f, 0.1f, 0.55f};
    list.push_back(overlay);
    return list;
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        HeadlessBackend::Options o;
        o.width = 320;
        o.height = 400;
        ASSERT_TRUE(backend.Init(o));
    }
    void TearDown() override {
        backend.Shutdown();
        Log::SetConsoleEnabled(true);
    }
    void Draw(const DrawList& list) {
        backend.Drawer()->Clear({0, 0, 0, 1});
        backend.Drawer()->Draw(list);
        SDL_RenderFlush(backend.Drawer()->Native());
    }
    SDL_Color Pixel(int x, int y) const {
        SDL_Surface* s = backend.Surface();
        const Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_Color c{};
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    HeadlessBackend backend;
};

int MaxDiff(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

TEST_F(SdlRendererTest, GoldenSceneMatchesCommittedScreenshot) {
    Draw(GoldenScene());
    const std::string golden = Asset("tests/engine/render/golden/render_scene.png");
    const std::string actual = std::string(QUARROW_BINARY_DIR) + "/render_scene_actual.png";
    ASSERT_EQ(IMG_SavePNG(backend.Surface(), actual.c_str()), 0);
    const char* update = std::getenv("QUARROW_UPDATE_GOLDEN");
    if (update && std::string(update) == "1" && !std::filesystem::exists(golden)) {
        std::filesystem::copy_file(actual, golden);
        GTEST_SKIP() << "wrote the golden screenshot " << golden;
    }
    SDL_Surface* loaded = IMG_Load(golden.c_str());
    ASSERT_NE(loaded, nullptr) << "missing golden " << golden << " (run once with QUARROW_UPDATE_GOLDEN=1); actual at " << actual;
    SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, backend.Surface()->format->format, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(want, nullptr);
    ASSERT_EQ(want->w, backend.Surface()->w);
    ASSERT_EQ(want->h, backend.Surface()->h);
    int off = 0;
    for (int y = 0; y < want->h; ++y) {
        for (int x = 0; x < want->w; ++x) {
            const Uint32 v = static_cast<const Uint32*>(want->pixels)[y * (want->pitch / 4) + x];
            SDL_Color w{};
            SDL_GetRGBA(v, want->format, &w.r, &w.g, &w.b, &w.a);
            if (MaxDiff(w, Pixel(x, y)) > 12) ++off;
        }
    }
    SDL_FreeSurface(want);
    // A few pixels may differ where rasterisers round differently; a changed drawing moves thousands.
    EXPECT_LE(off, 64) << off << " pixels differ from the golden; actual at " << actual;
}

namespace {

const char* kWhiteSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100" fill="#FFFFFF"/></svg>)";

std::vector<Uint32> Pixels(SDL_Surface* s) {
    std::vector<Uint32> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

// Pixels whose red channel is below 0x80 on a light ground: the line's solid ink.
std::vector<bool> Ink(const std::vector<Uint32>& pixels, const SDL_PixelFormat* format) {
    std::vector<bool> ink(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SDL_Color c{};
        SDL_GetRGB(pixels[i], format, &c.r, &c.g, &c.b);
        ink[i] = c.r < 0x80;
    }
    return ink;
}

// Inked pixels of `a` with no inked pixel of `b` within `reach` pixels (a 320-pixel-wide picture).
int InkWithoutNeighbour(const std::vector<bool>& a, const std::vector<bool>& b, int reach) {
    int lonely = 0;
    const int w = 320, h = static_cast<int>(a.size()) / 320;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!a[std::size_t(y * w + x)]) continue;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy) {
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    near = xx >= 0 && yy >= 0 && xx < w && yy < h && b[std::size_t(yy * w + xx)];
                }
            }
            lonely += near ? 0 : 1;
        }
    }
    return lonely;
}

DrawCommand Wave(int points, float width, Color colour) {
    DrawCommand line;
    line.kind = DrawCommand::Kind::Polyline;
    for (int i = 0; i < points; ++i) line.points.push_back({20 + 2.3f * float(i), 200 + 90 * std::sin(float(i) * 0.11f)});
    line.widths.assign(line.points.size(), width);
    line.colors.assign(line.points.size(), colour);
    return line;
}

}  // namespace

// A wrapped text drawn at a fraction of its size keeps its full-size lines and stays inside its
// rectangle: the inked area is the full-size one scaled, not the text re-wrapped letter by letter.
TEST_F(SdlRendererTest, AScaledTextIsItsFullSizeLayoutScaledIntoItsRectangle) {
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.text = "Connect to the internet to download the next level.";
    text.font = Font::Load(Asset("assets/fonts/DejaVuSans.ttf"));
    text.fontSize = 22;
    text.color = {1, 1, 1, 1};
    text.alignment = TextAnchor::MiddleCenter;
    const Rect full{20, 40, 280, 120};
    // The inked bounds of the text drawn in `r` at `scale`.
    auto inked = [&](Rect r, float scale) {
        DrawCommand c = text;
        c.rect = r;
        c.textScale = scale;
        DrawList one;
        one.push_back(c);
        Draw(one);
        int x0 = 320, y0 = 400, x1 = -1, y1 = -1;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 320; ++x)
                if (Pixel(x, y).r > 64) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        return Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    };
    const Rect rest = inked(full, 1);
    ASSERT_GT(rest.height, 40) << "the text wraps over lines at full size";
    for (const float k : {0.75f, 0.5f, 0.25f}) {
        const Rect scaled{full.x + full.width * (1 - k) / 2, full.y + full.height * (1 - k) / 2, full.width * k, full.height * k};
        const Rect ink = inked(scaled, k);
        EXPECT_GE(ink.x, scaled.x - 1) << k;
        EXPECT_GE(ink.y, scaled.y - 1) << k;
        EXPECT_LE(ink.XMax(), scaled.XMax() + 1) << k;
        EXPECT_LE(ink.YMax(), scaled.YMax() + 1) << k;
        EXPECT_NEAR(ink.width, rest.width * k, 3) << k;
        EXPECT_NEAR(ink.height, rest.height * k, 3) << k;
    }
}

TEST_F(SdlRendererTest, AStillLineIsRasterisedOnceAndLooksTheSameAsDrawnDirectly) {
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, Hex("#FFF6E9")));
    DrawCommand line = Wave(120, 9, Hex("#3B3355"));
    // Drawn directly: a line whose colour changes (one step of blue every other point) is drawn whole, as
    // triangles, every frame.
    for (std::size_t i = 1; i < line.colors.size(); i += 2) line.colors[i] = Hex("#3B3356");
    list.push_back(line);
    Draw(list);
    const std::vector<Uint32> direct = Pixels(backend.Surface());
    // One colour: rasterised into one kept layer by the first draw, which the next draws only copy.
    list.back().colors.assign(line.points.size(), Hex("#3B3355"));
    const std::size_t before = backend.Drawer()->CachedTextureCount();
    Draw(list);
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), before + 1);
    const std::vector<Uint32> first = Pixels(backend.Surface());
    Draw(list);
    Draw(list);
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), before + 1);
    const std::vector<Uint32> kept = Pixels(backend.Surface());
    EXPECT_EQ(first, kept);
    // The same line: as much solid ink, and every solid pixel of either within a pixel and a half of the
    // other's (the triangles' corners land on whole pixels, the layer's are exact).
    const std::vector<bool> a = Ink(direct, backend.Surface()->format), b = Ink(kept, backend.Surface()->format);
    const long inkA = std::count(a.begin(), a.end(), true), inkB = std::count(b.begin(), b.end(), true);
    EXPECT_GT(inkA, 1500);
    EXPECT_NEAR(double(inkB), double(inkA), 0.05 * double(inkA));
    EXPECT_EQ(InkWithoutNeighbour(a, b, 1), 0);
    EXPECT_EQ(InkWithoutNeighbour(b, a, 1), 0);
}

TEST_F(SdlRendererTest, ALineGrownPointByPointLooksExactlyAsDrawnAtOnce) {
    // Pieces of every kind: a dot, straight runs, gentle and sharp turns, a thin end, points that repeat.
    DrawCommand whole = Wave(90, 11, Hex("#3B3355"));
    whole.points.insert(whole.points.begin() + 30, whole.points[30]);
    whole.points.push_back({300, 40});
    whole.points.push_back({60, 60});
    whole.widths.assign(whole.points.size(), 11);
    whole.widths.back() = 0.6f;
    whole.colors.assign(whole.points.size(), Hex("#3B3355"));
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, Hex("#FFF6E9")));
    list.push_back(whole);
    list.back().owner = 7;
    DrawList grown = list;
    for (std::size_t n = 1; n <= whole.points.size(); ++n) {
        DrawCommand& line = grown.back();
        line.points.assign(whole.points.begin(), whole.points.begin() + static_cast<std::ptrdiff_t>(n));
        line.widths.assign(whole.widths.begin(), whole.widths.begin() + static_cast<std::ptrdiff_t>(n));
        line.colors.assign(n, Hex("#3B3355"));
        Draw(grown);
    }
    const std::vector<Uint32> byPoints = Pixels(backend.Surface());
    backend.Drawer()->ClearCaches();
    Draw(list);
    EXPECT_EQ(Pixels(backend.Surface()), byPoints);
    // Fading it keeps its layer: no texture more, the same pixels when it is opaque again.
    const std::size_t textures = backend.Drawer()->CachedTextureCount();
    for (float alpha : {0.75f, 0.5f, 0.25f, 1.0f}) {
        list.back().colors.assign(whole.points.size(), Hex("#3B3355").WithAlpha(alpha));
        Draw(list);
    }
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), textures);
    EXPECT_EQ(Pixels(backend.Surface()), byPoints);
}

namespace {

// A second renderer of the same size on its own surface, which draws every frame whole.
struct WholeFrames {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 400, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlRenderer> renderer = std::make_unique<SdlRenderer>(native);
    ~WholeFrames() {
        renderer.reset();
        SDL_DestroyRenderer(native);
        SDL_FreeSurface(surface);
    }
    std::vector<Uint32> Draw(const DrawList& list) {
        renderer->Clear({0, 0, 0, 1});
        renderer->Draw(list);
        SDL_RenderFlush(native);
        return Pixels(surface);
    }
};

}  // namespace

TEST_F(SdlRendererTest, DrawingOnlyTheChangesGivesTheSamePictureAsDrawingEverything) {
    auto star = Sprite::FromSvg(kStarSvg);
    auto panel = Sprite::FromSvg(kPanelSvg);
    auto bar = Sprite::FromSvg(kBarSvg);
    auto font = Font::Load(Asset("assets/fonts/DejaVuSans.ttf"));
    WholeFrames whole;
    DrawList shown;
    int partial = 0;
    for (int f = 0; f < 24; ++f) {
        const float t = float(f);
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, Hex("#FFF6E9")));
        DrawCommand filled = Quad(bar, {10, 60, 300, 40});  // still, and copied stretched: drawn whole or not at all
        filled.imageMode = DrawImageMode::Filled;
        filled.fillMethod = FillMethod::Horizontal;
        filled.fillAmount = 0.63f;
        list.push_back(filled);
        list.push_back(Quad(star, {20 + 1.37f * t, 30, 64.4f, 64.4f}));  // moves by fractions of a pixel, over the bar
        DrawCommand grow = Quad(star, {200, 20, 40 + 3.0f * float(f % 9), 40 + 3.0f * float(f % 9)});  // a scale tween
        grow.owner = 11;
        list.push_back(grow);
        DrawCommand sliced = Quad(panel, {16, 120, 150 + 4.0f * float(f % 4), 90});  // resized now and then
        sliced.imageMode = DrawImageMode::Sliced;
        sliced.border = {24, 24, 24, 24};
        sliced.owner = 12;
        list.push_back(sliced);
        if (f % 5 != 3) {  // a picture that comes and goes
            DrawCommand turned = Quad(bar, {180, 140, 100, 24});
            const Vector2 c{230, 152};
            const float a = 0.2f + 0.05f * t;
            for (Vector2& p : turned.corners) p = c + Vector2{(p.x - c.x) * std::cos(a) - (p.y - c.y) * std::sin(a), (p.x - c.x) * std::sin(a) + (p.y - c.y) * std::cos(a)};
            list.push_back(turned);
        }
        DrawCommand text;
        text.kind = DrawCommand::Kind::Text;
        text.text = "Level " + std::to_string(f / 3);
        text.font = font;
        text.fontSize = 20;
        text.color = Hex("#3B3355");
        text.rect = {30, 240, 200, 30};
        list.push_back(text);
        DrawCommand clip;
        clip.kind = DrawCommand::Kind::Clip;
        clip.rect = {0, 280, 160 + 5.0f * float(f % 3), 120};
        list.push_back(clip);
        DrawCommand line = Wave(10 + 4 * f, 8, Hex("#5B7CFA"));
        line.owner = 13;
        for (Vector2& p : line.points) p.y += 120;
        list.push_back(line);
        DrawCommand unclip;
        unclip.kind = DrawCommand::Kind::Unclip;
        list.push_back(unclip);
        // A fader over everything, changed every sixth frame (then the whole frame is drawn again).
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, Hex("#3B3355").WithAlpha(0.1f + 0.02f * float(f / 6))));
        if (f == 0) {
            Draw(list);
        } else {
            backend.Drawer()->Clear({0, 0, 0, 1});
            backend.Drawer()->DrawChanges(shown, list);
            SDL_RenderFlush(backend.Drawer()->Native());
            if (backend.Drawer()->LastDamagePixels() < 320 * 400) ++partial;
        }
        shown = list;
        ASSERT_EQ(Pixels(backend.Surface()), whole.Draw(list)) << "frame " << f;
    }
    // Many frames were drawn only in part (the moving star makes the stretched bar be drawn whole).
    EXPECT_GE(partial, 8);
}

TEST_F(SdlRendererTest, ALineThatGrowsIsDrawnAgainOnlyAroundItsNewEnd) {
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, Hex("#FFF6E9")));
    list.push_back(Quad(Sprite::FromSvg(kStarSvg), {40, 40, 240, 240}));
    DrawCommand line = Wave(40, 9, Hex("#3B3355"));
    line.owner = 5;
    list.push_back(line);
    Draw(list);
    WholeFrames whole;
    for (int i = 0; i < 20; ++i) {
        DrawList next = list;
        next.back().points.push_back(list.back().points.back() + Vector2{2.3f, 3.0f});
        backend.Drawer()->Clear({0, 0, 0, 1});
        ASSERT_TRUE(backend.Drawer()->DrawChanges(list, next));
        SDL_RenderFlush(backend.Drawer()->Native());
        // The new piece and its feather, not the line's whole extent.
        EXPECT_LE(backend.Drawer()->LastDamagePixels(), 24 * 24);
        EXPECT_EQ(Pixels(backend.Surface()), whole.Draw(next));
        list = next;
    }
    // Nothing changed: nothing is drawn.
    EXPECT_FALSE(backend.Drawer()->DrawChanges(list, list));
    EXPECT_EQ(backend.Drawer()->LastDamagePixels(), 0);
}

TEST_F(SdlRendererTest, ATurnedPictureIsTurnedOncePerAngleAndLandsOnItsQuad) {
    auto star = Sprite::FromSvg(kStarSvg);
    auto turned = [&](float degrees, bool mirrored) {
        DrawCommand c = Quad(star, {100, 140, 120, 120});
        const Vector2 centre{160, 200};
        const float a = degrees * 3.14159265f / 180;
        for (Vector2& p : c.corners) {
            const Vector2 d = p - centre;
            p = centre + Vector2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        }
        if (mirrored) std::swap(c.corners[0], c.corners[1]), std::swap(c.corners[2], c.corners[3]);  // upside down
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 0, 1}));
        list.push_back(c);
        return list;
    };
    Draw(turned(45, false));
    const std::size_t textures = backend.Drawer()->CachedTextureCount();
    // The disc fills the quad's inscribed circle, whatever the turn; the quad's corners (now straight above,
    // below and beside the centre, 85 px away) stay dark; the star's white point is turned with it.
    EXPECT_GT(Pixel(160, 200).r, 200);
    EXPECT_GT(Pixel(160 + 50, 200).r, 200);
    EXPECT_LT(Pixel(160, 200 - 82).r, 40);
    EXPECT_LT(Pixel(160 + 82, 200).r, 40);
    const SDL_Color tip = Pixel(160 + 25, 200 - 25);  // the top point, turned 45 degrees clockwise
    EXPECT_GT(tip.b, 200) << "white, not orange";
    Draw(turned(45.1f, false));  // within the same half degree
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), textures);
    Draw(turned(46, false));
    Draw(turned(45, true));
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), textures + 2);
    // Mirrored upside down, the tip points the other way.
    EXPECT_LT(Pixel(160 + 25, 200 - 25).b, 120);
    EXPECT_GT(Pixel(160 - 25, 200 + 25).b, 200);
}

// A picture that keeps turning meets a new angle nearly every frame: its turned rasters are kept within a
// budget of their own (the solved level's confetti had piled up over half a gigabyte of them in seconds),
// and what it draws is the same whether or not an angle's raster was dropped and made again.
TEST_F(SdlRendererTest, APictureThatKeepsTurningKeepsItsRastersWithinABound) {
    auto confetti = Sprite::FromSvg(kStarSvg);
    auto turned = [&](float degrees) {
        DrawCommand c = Quad(confetti, {-240, -200, 800, 800});  // larger than the screen, as the confetti is
        const Vector2 centre{160, 200};
        const float a = degrees * 3.14159265f / 180;
        for (Vector2& p : c.corners) {
            const Vector2 d = p - centre;
            p = centre + Vector2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)};
        }
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 0, 1}));
        list.push_back(c);
        return list;
    };
    Draw(turned(1));
    const std::size_t textures = backend.Drawer()->CachedTextureCount();
    const auto first = Pixels(backend.Surface());
    // Each raster of an 800-px picture turned is over 4 MB: thirty angles would be well over 100 MB.
    for (int step = 2; step <= 31; ++step) Draw(turned(float(step)));
    EXPECT_LE(backend.Drawer()->CachedTextureCount(), textures + 6) << "the turned rasters stay within their budget";
    Draw(turned(1));  // dropped long ago: turned again, the same picture
    EXPECT_EQ(Pixels(backend.Surface()), first);
}

TEST_F(SdlRendererTest, EdgesAreAntiAliasedNotStaircased) {
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, {1, 1, 1, 1}));
    DrawCommand line;
    line.kind = DrawCommand::Kind::Polyline;
    line.points = {{20, 20}, {300, 130}};
    line.widths = {8, 8};
    line.colors = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    list.push_back(line);
    DrawCommand poly;
    poly.kind = DrawCommand::Kind::Polygon;
    poly.color = {0, 0, 0, 1};
    poly.paths = {{{40, 200}, {280, 230}, {160, 380}}};
    list.push_back(poly);
    Draw(list);
    // Across a slanted edge the grey levels step through many values; a jagged edge has two.
    std::set<int> lineLevels, polyLevels;
    for (int y = 0; y < 400; ++y) {
        if (y < 170) lineLevels.insert(Pixel(160, y).r);
        polyLevels.insert(Pixel(100, y).r);
    }
    EXPECT_GE(lineLevels.size(), 4u);
    EXPECT_GE(polyLevels.size(), 4u);
}

TEST_F(SdlRendererTest, DenseStraightStrokesHaveNoSeams) {
    // A finger stroke arrives as many close points; straight runs (vertical, horizontal, slanted) must
    // read as one solid line with no light hairlines where the points meet.
    struct Case {
        const char* name;
        Vector2 from, to;
    };
    const Case cases[] = {{"vertical", {160, 20}, {160, 380}}, {"horizontal", {20, 200}, {300, 200}}, {"slanted", {20, 20}, {300, 380}}};
    for (const Case& c : cases) {
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, {1, 1, 1, 1}));
        DrawCommand line;
        line.kind = DrawCommand::Kind::Polyline;
        for (int i = 0; i <= 90; ++i) {
            line.points.push_back(c.from + (c.to - c.from) * (static_cast<float>(i) / 90.0f));
            line.widths.push_back(6);
            line.colors.push_back({0, 0, 0, 1});
        }
        list.push_back(line);
        Draw(list);
        int light = 0;
        for (int k = 10; k <= 90; ++k) {
            const Vector2 p = c.from + (c.to - c.from) * (static_cast<float>(k) / 100.0f);
            if (Pixel(static_cast<int>(p.x), static_cast<int>(p.y)).r > 40) ++light;
        }
        EXPECT_EQ(light, 0) << c.name << ": light pixels along the middle of the stroke";
    }
}

TEST_F(SdlRendererTest, FocusOverlayDarkensAroundAClearSoftCircle) {
    struct Case {
        float radius;
        int x, y;
        bool dark;
    };
    const Case cases[] = {{60, 160, 200, false}, {60, 160, 150, false}, {60, 160, 125, true}, {60, 10, 10, true},
                          {60, 310, 390, true},  {0, 160, 200, true}};
    for (const Case& k : cases) {
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, {1, 1, 1, 1}));
        DrawCommand o;
        o.kind = DrawCommand::Kind::FocusOverlay;
        o.rect = {0, 0, 320, 400};
        o.center = {160, 200};
        o.radius = k.radius;
        o.smooth = 10;
        o.color = {0, 0, 0, 0.5f};
        list.push_back(o);
        Draw(list);
        const int v = Pixel(k.x, k.y).r;
        SCOPED_TRACE(testing::Message() << "radius " << k.radius << " at " << k.x << "," << k.y << " = " << v);
        if (k.dark) {
            EXPECT_NEAR(v, 128, 3);
        } else {
            EXPECT_GE(v, 250);
        }
    }
}

TEST_F(SdlRendererTest, FillsCoverTheirShareInTheRightPlace) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        int x, y;  // a pixel of the 200×200 quad at (60, 100)
        bool filled;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, 70, 200, true},   {FillMethod::Horizontal, 0, 0.3f, 130, 200, false},
        {FillMethod::Horizontal, 1, 0.3f, 250, 200, true},  {FillMethod::Vertical, 0, 0.25f, 160, 290, true},
        {FillMethod::Vertical, 0, 0.25f, 160, 200, false},  {FillMethod::Radial360, 0, 0.25f, 100, 260, true},
        {FillMethod::Radial360, 0, 0.25f, 220, 260, false}, {FillMethod::Radial360, 0, 0.25f, 100, 140, false},
        {FillMethod::Radial90, 0, 0.5f, 90, 120, true},     {FillMethod::Radial90, 0, 0.5f, 240, 280, false},
        {FillMethod::Radial180, 0, 0.5f, 80, 250, true},    {FillMethod::Radial180, 0, 0.5f, 240, 250, false},
    };
    for (const Case& k : cases) {
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 0, 1}));
        DrawCommand f = Quad(Sprite::FromSvg(kWhiteSvg), {60, 100, 200, 200});
        f.imageMode = DrawImageMode::Filled;
        f.fillMethod = k.method;
        f.fillOrigin = k.origin;
        f.fillAmount = k.amount;
        list.push_back(f);
        Draw(list);
        SCOPED_TRACE(testing::Message() << "method " << int(k.method) << " amount " << k.amount << " at " << k.x << "," << k.y);
        EXPECT_EQ(Pixel(k.x, k.y).r > 128, k.filled);
    }
}

TEST_F(SdlRendererTest, ClearIsSkippedOnlyWhenTheListPaintsEverythingFirst) {
    backend.Drawer()->Clear({1, 0, 0, 1});
    backend.Drawer()->Draw({});
    SDL_RenderFlush(backend.Drawer()->Native());
    EXPECT_EQ(Pixel(5, 5).r, 255);
    DrawList cover;
    cover.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 1, 1}));
    backend.Drawer()->Clear({1, 0, 0, 1});
    backend.Drawer()->Draw(cover);
    SDL_RenderFlush(backend.Drawer()->Native());
    EXPECT_EQ(Pixel(5, 5).b, 255);
    DrawList partial;
    partial.push_back(Quad(nullptr, {10, 0, 310, 400}, {0, 0, 1, 1}));
    backend.Drawer()->Clear({0, 1, 0, 1});
    backend.Drawer()->Draw(partial);
    SDL_RenderFlush(backend.Drawer()->Native());
    EXPECT_EQ(Pixel(5, 5).g, 255);
}

TEST_F(SdlRendererTest, AGrowingSpriteUsesCoarseRastersAndGetsAnExactOneWhenStill) {
    auto sprite = Sprite::FromSvg(kStarSvg);
    for (int size = 60; size < 140; ++size) {
        DrawList list;
        list.push_back(Quad(sprite, {10, 10, float(size), float(size)}));
        Draw(list);
    }
    // 80 sizes on a 16-pixel grid: a handful of rasters, not 80.
    EXPECT_LE(backend.Drawer()->CachedTextureCount(), 8u);
    const std::size_t before = backend.Drawer()->CachedTextureCount();
    DrawList still;
    still.push_back(Quad(sprite, {10, 10, 139, 139}));
    Draw(still);
    Draw(still);
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), before + 1);
}

// A picture gliding between pixels has edges that round to one of two widths: that is no scale
// animation, so every frame copies an exact raster 1:1 (no stretched coarse one, which would also cost a
// scaled copy's temporary surfaces every frame).
TEST_F(SdlRendererTest, APictureGlidingBetweenPixelsIsDrawnFromExactRasters) {
    auto sprite = Sprite::FromSvg(kStarSvg);
    std::size_t rasters = 0;
    for (int f = 0; f < 30; ++f) {
        DrawList list;
        list.push_back(Quad(sprite, {10 + 0.37f * float(f), 10, 81.5f, 81.5f}));
        Draw(list);
        const std::vector<Uint32> moving = Pixels(backend.Surface());
        Draw(list);  // the same place again: the size is still, so this copy is exact for sure
        // The first change of width (frame 2) cannot be told from the start of a scale animation yet.
        if (f != 2) {
            EXPECT_TRUE(Pixels(backend.Surface()) == moving) << "frame " << f;
        }
        if (f == 4) rasters = backend.Drawer()->CachedTextureCount();
    }
    EXPECT_EQ(backend.Drawer()->CachedTextureCount(), rasters) << "no raster made after the first frames";
}

TEST_F(SdlRendererTest, ClipsNestAndTransparentCommandsDrawNothing) {
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 0, 1}));
    DrawCommand outer;
    outer.kind = DrawCommand::Kind::Clip;
    outer.rect = {0, 0, 100, 100};
    list.push_back(outer);
    DrawCommand inner = outer;
    inner.rect = {50, 50, 200, 200};
    list.push_back(inner);
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, {1, 1, 1, 1}));
    DrawCommand un;
    un.kind = DrawCommand::Kind::Unclip;
    list.push_back(un);
    list.push_back(un);
    list.push_back(Quad(nullptr, {200, 300, 50, 50}, {1, 0, 0, 0}));  // alpha 0
    Draw(list);
    EXPECT_EQ(Pixel(75, 75).r, 255);   // inside both clips
    EXPECT_EQ(Pixel(25, 25).r, 0);     // inside the outer one only
    EXPECT_EQ(Pixel(150, 150).r, 0);   // inside the inner one only
    EXPECT_EQ(Pixel(220, 320).r, 0);   // the transparent square
}

TEST_F(SdlRendererTest, ABrokenPictureIsReportedOnceAndDrawsNothing) {
    // A PNG header followed by nothing: the size reads fine, the decoding fails.
    const std::vector<std::uint8_t> truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                                 0, 0, 0, 16, 0, 0, 0, 16, 8, 6, 0, 0, 0};
    auto broken = Sprite::FromPng(truncated);
    ASSERT_NE(broken, nullptr);
    DrawList list;
    list.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 0, 1}));
    list.push_back(Quad(broken, {10, 10, 100, 100}));
    const std::uint64_t lines = Log::LineCount();
    Draw(list);
    Draw(list);
    Draw(list);
    EXPECT_EQ(Log::LineCount() - lines, 1u);
    EXPECT_EQ(Pixel(50, 50).r, 0);
}

// A picture turned by a quarter keeps its turn: the software renderer would draw such a quad unturned,
// so it is blitted turned. Left half red, right half blue, a green band along the top.
TEST_F(SdlRendererTest, AQuarterTurnedPictureIsDrawnTurned) {
    const char* picture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="60" viewBox="0 0 100 60">
<rect x="0" y="0" width="50" height="60" fill="#FF0000"/><rect x="50" y="0" width="50" height="60" fill="#0000FF"/>
<rect x="0" y="0" width="100" height="16" fill="#00FF00"/></svg>)";
    auto sprite = Sprite::FromSvg(picture);
    struct Case {
        const char* name;
        Vector2 bottomLeft;  // the picture's bottom-left corner on screen (y down)
        Vector2 u, v;        // where its right and its top point
        int leftY, rightY;   // rows of its left and right halves (x 130)
        int topX;            // a column of its green top band (y 150)
    };
    // Each fills the 60×100 box at (100, 100): the 100-wide, 60-high picture turned by a quarter.
    const Case cases[] = {
        {"a quarter to the left", {160, 200}, {0, -1}, {-1, 0}, 175, 125, 105},
        {"a quarter to the right", {100, 100}, {0, 1}, {1, 0}, 125, 175, 155},
        {"a quarter to the left, mirrored", {100, 200}, {0, -1}, {1, 0}, 175, 125, 155},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrawCommand c;
        c.kind = DrawCommand::Kind::Image;
        c.sprite = sprite;
        c.corners[0] = k.bottomLeft;
        c.corners[1] = k.bottomLeft + k.v * 60.0f;
        c.corners[2] = k.bottomLeft + k.v * 60.0f + k.u * 100.0f;
        c.corners[3] = k.bottomLeft + k.u * 100.0f;
        DrawList list;
        list.push_back(Quad(nullptr, {0, 0, 320, 400}, {0, 0, 0, 1}));
        list.push_back(c);
        Draw(list);
        EXPECT_GT(Pixel(130, k.leftY).r, 200);
        EXPECT_GT(Pixel(130, k.rightY).b, 200);
        EXPECT_GT(Pixel(k.topX, 150).g, 200);
        EXPECT_LT(Pixel(130, 90).r + Pixel(130, 90).b, 20) << "nothing drawn outside the turned box";
        EXPECT_LT(Pixel(90, 150).r + Pixel(90, 150).b, 20) << "nothing drawn outside the turned box";
    }
}
