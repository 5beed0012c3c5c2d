/*
 * Collects what the enabled cameras see into one draw list and hands it to the renderer. Build
 * fills the shared list camera by camera, each between a Clip and an Unclip, and adds the overlay
 * canvases after them. RenderChanges, run by the Render hook, compares that list with a copy of
 * the one drawn before and skips drawing when they match, whereas RenderNow draws regardless. All
 * of this works on one static state, so the list returned by Build is overwritten by the next
 * Build.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

namespace {

// Sort entry for one camera's pass. `seq` is needed because std::sort does not keep equal elements
// in order.
struct Ordered {
    int order;
    std::size_t seq;  // hierarchy order among equal sorting orders
    WorldRenderer* renderer;
};

// `list` and `shown` must be separate lists: Build overwrites `list` before the comparison with
// `shown` takes place.
struct State {
    RenderPipeline::CanvasCollector collector = nullptr;
    Renderer* renderer = nullptr;
    bool everyFrame = true;
    std::int64_t frames = 0;
    std::int64_t unchanged = 0;
    bool drawn = false;
    DrawList list;
    // What the renderer's target shows now, and whether that is known.
    DrawList shown;
    bool shownValid = false;  // false on a new renderer and after Invalidate
    // Scratch kept across frames so a steady scene builds without reallocating.
    std::vector<WorldRenderer*> renderers;
    std::vector<Ordered> visible;
    std::vector<Camera*> cameras;
};

// Created on first use, so the setters work however early they are called.
State& S() {
    static State s;
    return s;
}

// The flag stops only this hook; Build, RenderNow and RenderChanges still work when called
// directly.
void OnRender(void*) {
    if (S().everyFrame) RenderPipeline::RenderChanges();
}

// Draw pixels (top-left origin) of a camera's viewport.
Rect DrawViewport(const Camera& camera) {
    // Flips y: on a screen 960 high, a viewport with y = 0 and height 480 (the bottom half) has
    // YMax 480 and so starts at draw y 480.
    const Rect r = camera.PixelRect();
    return {r.x, static_cast<float>(Screen::Height()) - r.YMax(), r.width, r.height};
}

void AppendSolid(DrawList& out, const Rect& r, Color color) {
    DrawCommand& c = out.emplace_back();
    c.kind = DrawCommand::Kind::Image;
    c.color = color;
    // Corners go bottom-left, top-left, top-right, bottom-right. With y down, YMax is the bottom
    // edge.
    c.corners[0] = {r.x, r.YMax()};
    c.corners[1] = {r.x, r.y};
    c.corners[2] = {r.XMax(), r.y};
    c.corners[3] = {r.XMax(), r.YMax()};
}

// Leaves commands before `from` alone, so a caller can filter just what it has appended.
void DropInvisible(DrawList& list, std::size_t from) {
    list.KeepFrom(from, [](const DrawCommand& c) { return !RenderPipeline::IsInvisible(c); });
}

}  // namespace

void RenderPipeline::Install() { FrameLoop::AddHook(FramePhase::Render, &OnRender, nullptr); }
void RenderPipeline::Uninstall() { FrameLoop::RemoveHook(FramePhase::Render, &OnRender, nullptr); }
void RenderPipeline::SetCanvasCollector(CanvasCollector collector) { S().collector = collector; }
void RenderPipeline::SetRenderer(Renderer* renderer) {
    // Another renderer's target has unknown content, so its first frame must be drawn whole.
    // Setting the same renderer again keeps the comparison going.
    if (renderer != S().renderer) S().shownValid = false;
    S().renderer = renderer;
}
Renderer* RenderPipeline::GetRenderer() { return S().renderer; }
void RenderPipeline::SetRenderEveryFrame(bool enabled) { S().everyFrame = enabled; }
bool RenderPipeline::RendersEveryFrame() { return S().everyFrame; }
const DrawList& RenderPipeline::LastDrawList() { return S().list; }
std::int64_t RenderPipeline::FramesRendered() { return S().frames; }
std::int64_t RenderPipeline::FramesUnchanged() { return S().unchanged; }
bool RenderPipeline::FrameDrawn() { return S().drawn; }
void RenderPipeline::Invalidate() { S().shownValid = false; }

bool RenderPipeline::IsInvisible(const DrawCommand& c) {
    switch (c.kind) {
        // Kept whatever their colour: dropping one of a pair would unbalance the clip stack for
        // everything after it.
        case DrawCommand::Kind::Clip:
        case DrawCommand::Kind::Unclip:
            return false;
        case DrawCommand::Kind::Polyline:
            // An empty `colors` means one colour for the whole line, as LineRenderer leaves it
            // when both ends match.
            if (c.colors.empty()) return c.color.a <= 0;
            // One point with alpha above 0 is enough to keep the line, since colours are
            // interpolated between points.
            return std::none_of(c.colors.begin(), c.colors.end(), [](const Color& k) { return k.a > 0; });
        case DrawCommand::Kind::Text:
            return c.color.a <= 0 || c.text.empty();
        case DrawCommand::Kind::Image:
            // `fillAmount` counts only in Filled mode; other modes ignore it.
            return c.color.a <= 0 || (c.imageMode == DrawImageMode::Filled && c.fillAmount <= 0);
        default:
            return c.color.a <= 0;
    }
}

const DrawList& RenderPipeline::Build() {
    State& s = S();
    DrawList& out = s.list;
    out.clear();

    // Cameras by depth; equal depths keep their enabling order (an insertion sort: stable, no heap).
    s.cameras.assign(Camera::Enabled().begin(), Camera::Enabled().end());
    for (std::size_t i = 1; i < s.cameras.size(); ++i) {
        for (std::size_t j = i; j > 0 && s.cameras[j]->depth < s.cameras[j - 1]->depth; --j) std::swap(s.cameras[j], s.cameras[j - 1]);
    }

    // One pass over the hierarchy (pre-order) gives every active world renderer in hierarchy order.
    s.renderers.clear();
    World::VisitAllComponents(false, [&s](Component* c) {
        if (auto* r = dynamic_cast<WorldRenderer*>(c); r && r->IsActiveAndEnabled()) s.renderers.push_back(r);
        return true;
    });

    for (Camera* camera : s.cameras) {
        const Rect viewport = DrawViewport(*camera);
        // Skipped before the Clip is added, so the clip stack stays balanced; the camera's
        // canvases are not collected either.
        if (viewport.width <= 0 || viewport.height <= 0) continue;
        DrawCommand& clip = out.emplace_back();
        clip.kind = DrawCommand::Kind::Clip;
        clip.rect = viewport;
        // Alpha is forced to 1 so the background fully covers what earlier cameras drew in this
        // viewport. With the other clear flags their pixels stay.
        if (camera->clearFlags == CameraClearFlags::SolidColor) AppendSolid(out, viewport, camera->backgroundColor.WithAlpha(1));

        s.visible.clear();
        for (WorldRenderer* r : s.renderers) {
            // The size before the push serves as the sequence number. Orders 5, 1, 5 get seq 0, 1,
            // 2 and sort to 1, 0, 2, so the two fives keep their hierarchy order.
            if (camera->DrawsLayer(r->GetGameObject()->Layer())) s.visible.push_back({r->sortingOrder, s.visible.size(), r});
        }
        std::sort(s.visible.begin(), s.visible.end(), [](const Ordered& a, const Ordered& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        const Matrix4 worldToDraw = camera->WorldToDrawMatrix();
        for (const Ordered& r : s.visible) r.renderer->BuildDrawCommands(*camera, worldToDraw, out);

        if (s.collector) {
            // Marks where the collector's commands begin, so the filter leaves the world
            // renderers' commands alone.
            const std::size_t from = out.size();
            s.collector(camera, out);
            DropInvisible(out, from);
        }
        // Ends this camera's clip, so neither the next camera nor the overlay canvases are cut to
        // its viewport.
        out.emplace_back().kind = DrawCommand::Kind::Unclip;
    }
    // A null camera asks for the overlay canvases. Coming last, they are drawn over every camera's
    // picture.
    if (s.collector) {
        const std::size_t from = out.size();
        s.collector(nullptr, out);
        DropInvisible(out, from);
    }
    return out;
}

namespace {

// Draws `list` whole and records it as what the target shows.
void DrawWhole(State& s, const DrawList& list) {
    // Needs a renderer; both callers check for one first. The list is copied into `shown` because
    // the next Build reuses its storage.
    s.renderer->Clear({0, 0, 0, 1});
    s.renderer->Draw(list);
    s.shown.Assign(list);
    s.shownValid = true;
    s.drawn = true;
    ++s.frames;
}

}  // namespace

void RenderPipeline::RenderNow() {
    State& s = S();
    const DrawList& list = Build();
    // Reset before the renderer check, so FrameDrawn reports false for a frame built without a
    // renderer.
    s.drawn = false;
    if (s.renderer) DrawWhole(s, list);
}

void RenderPipeline::RenderChanges() {
    State& s = S();
    const DrawList& list = Build();
    s.drawn = false;
    if (!s.renderer) return;
    // With `shown` not valid there is nothing to compare against, so the frame is drawn whole,
    // which also makes `shown` valid again.
    if (!s.shownValid) {
        DrawWhole(s, list);
        return;
    }
    // The renderer is asked first: when it wants a redraw, an identical list is still drawn and
    // the comparison is not needed.
    if (!s.renderer->WantsRedraw() && list.DrawsSameAs(s.shown)) {
        ++s.unchanged;
        return;
    }
    s.renderer->Clear({0, 0, 0, 1});
    s.drawn = s.renderer->DrawChanges(s.shown, list);
    s.shown.Assign(list);
    if (s.drawn) ++s.frames;
}

}  // namespace engine
