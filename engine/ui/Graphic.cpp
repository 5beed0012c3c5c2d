/*
 * Supplies what concrete graphics share: finding their rectangle and canvas, mixing the final
 * colour, hit testing and converting to draw coordinates. Hit tests stay in bottom-left points,
 * while DrawCorners and DrawRect flip y for top-left drawing. Without a rect transform, hit tests
 * fail and the draw rectangle is empty.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const {
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return c;
    }
    return nullptr;
}

Color Graphic::FinalColor(float groupAlpha) const {
    return {color.r * mTint.r, color.g * mTint.g, color.b * mTint.b, color.a * mTint.a * groupAlpha};
}

bool Graphic::HitTest(Vector2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->ContainsWorldPoint(screenPoint);
}

void Graphic::DrawCorners(const UIDrawContext& ctx, Vector2 out[4]) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) {
        for (int i = 0; i < 4; ++i) out[i] = {0, 0};
        return;
    }
    const auto corners = rt->GetWorldCorners();
    for (int i = 0; i < 4; ++i) out[i] = {corners[static_cast<std::size_t>(i)].x, ctx.screenHeight - corners[static_cast<std::size_t>(i)].y};
}

Rect Graphic::DrawRect(const UIDrawContext& ctx) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    const Rect r = rt->GetWorldRect();
    // The flip turns the top edge into the smallest y, hence YMax: with a screen height of 600, y
    // 100 and height 50 give 600 - 150 = 450.
    return {r.x, ctx.screenHeight - r.YMax(), r.width, r.height};
}

}  // namespace engine
