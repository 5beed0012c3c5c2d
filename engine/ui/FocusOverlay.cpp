/*
 * Reads the hole's position and size from the material and uses them both to draw the overlay and
 * to test pointer hits, so the visible hole and the one that lets the pointer through share one
 * centre and radius.
 */
#include "engine/ui/FocusOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Screen.h"

namespace engine {

void FocusOverlay::Awake() {
    // A material assigned before waking is kept.
    if (!material) material = std::make_shared<Material>("FocusOverlay");
}

FocusOverlay::Spot FocusOverlay::SpotFor(const Rect& r) const {
    Spot s;
    Vector2 pos{0, 0};
    float radius = 0, aspect = 0, smooth = 0;
    if (material) {
        const Vector4 p = material->GetVector("_Position");
        pos = {p.x, p.y};
        radius = material->GetFloat("_Radius");
        aspect = material->GetFloat("_Aspect");
        smooth = material->GetFloat("_SmoothStep");
    }
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y)) pos = {0, 0};
    // Centred coordinates have y up; draw pixels have y down.
    s.center = {r.x + (pos.x * 0.5f + 0.5f) * r.width, r.y + (0.5f - pos.y * 0.5f) * r.height};
    const float span = aspect > 0 && std::isfinite(aspect) ? r.width * aspect : r.height;
    // A height of 1300 without an aspect makes one unit 100 pixels, so a radius of 2 becomes 200.
    const float unit = span / 13;
    s.radius = std::isfinite(radius) ? std::max(0.0f, radius * unit) : 0;
    s.smooth = std::isfinite(smooth) ? std::max(0.0f, smooth * unit) : 0;
    return s;
}

bool FocusOverlay::HitTest(Vector2 screenPoint) const {
    if (!Graphic::HitTest(screenPoint)) return false;
    UIDrawContext ctx;
    ctx.screenHeight = static_cast<float>(Screen::Height());
    // Goes through the same rectangle and spot calculation as drawing, which has y down, so the
    // screen point is flipped before comparing.
    const Spot s = SpotFor(DrawRect(ctx));
    const Vector2 drawPoint{screenPoint.x, ctx.screenHeight - screenPoint.y};
    // A point exactly on the radius counts as inside the hole, and the soft edge plays no part.
    return glm::length(drawPoint - s.center) > s.radius;
}

void FocusOverlay::BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::FocusOverlay;
    cmd.rect = DrawRect(ctx);
    cmd.color = FinalColor(ctx.groupAlpha);
    const Spot s = SpotFor(cmd.rect);
    cmd.center = s.center;
    cmd.radius = s.radius;
    cmd.smooth = s.smooth;
    out.push_back(std::move(cmd));
}

}  // namespace engine
