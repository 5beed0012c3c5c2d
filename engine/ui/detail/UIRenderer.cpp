/*
 * Fills a draw list with the commands of the canvases that belong to one camera. Collect brings
 * the layouts up to date before any rectangle is read, then UIWalk flattens each matching canvas
 * into steps, which become clip, unclip and graphic commands in the same order. The canvas and
 * item lists are static and reused between calls, so collection must not be re-entered or run on
 * two threads at once.
 */
#include "engine/ui/detail/UIRenderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UIWalk.h"

namespace engine {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    // Inclusive, so touching rectangles still pass and only graphics wholly outside are dropped.
    return a.x <= b.XMax() && b.x <= a.XMax() && a.y <= b.YMax() && b.y <= a.YMax();
}

void AppendClip(DrawList& out, const Rect& clip, float screenHeight) {
    DrawCommand& cmd = out.emplace_back();
    cmd.kind = DrawCommand::Kind::Clip;
    // Flips y from a bottom-left to a top-left origin: on a 600 pixel high screen, y 100 with
    // height 50 gives 600 - 150 = 450.
    cmd.rect = {clip.x, screenHeight - clip.YMax(), clip.width, clip.height};
}

}  // namespace

void UIRenderer::Collect(const Camera* camera, DrawList& out) {
    static std::vector<Canvas*> canvases;
    Canvas::UpdateAllLayouts();
    Canvas::InDrawOrder(canvases);
    for (Canvas* canvas : canvases) {
        if (canvas->RenderCamera() == camera) CollectCanvas(*canvas, out);
    }
}

void UIRenderer::CollectCanvas(const Canvas& canvas, DrawList& out) {
    // Kept from frame to frame (a graphic's drawing never collects another canvas).
    static std::vector<UIWalkItem> items;
    items.clear();
    UIWalk::Collect(canvas, true, items);
    UIDrawContext ctx;
    ctx.scale = canvas.ScaleFactor();
    ctx.screenHeight = static_cast<float>(Screen::Height());
    ctx.screen = canvas.PixelRect();
    for (const UIWalkItem& item : items) {
        switch (item.kind) {
            // Clip pushes a clip area and Unclip pops it; the renderer intersects nested areas.
            case UIWalkItem::Kind::PushClip:
                AppendClip(out, item.clip, ctx.screenHeight);
                break;
            case UIWalkItem::Kind::PopClip:
                out.emplace_back().kind = DrawCommand::Kind::Unclip;
                break;
            case UIWalkItem::Kind::Graphic: {
                const Graphic* g = item.graphic;
                if (!item.drawn || g->FinalColor(item.groupAlpha).a <= 0) break;
                const RectTransform* rt = g->GetRectTransform();
                if (!rt) break;
                const Rect area = rt->GetWorldRect();
                if (!Overlaps(area, ctx.screen) || (item.clipped && !Overlaps(area, item.clip))) break;
                // The context is shared by the whole canvas, so this is set again for each
                // graphic.
                ctx.groupAlpha = item.groupAlpha;
                g->BuildDrawCommands(ctx, out);
                break;
            }
        }
    }
}

}  // namespace engine
