/*
 * Turns an image's fields into a single draw command holding its sprite, final colour, corners and
 * mode, plus the border or fill settings that mode needs. Each build reads the current fields and
 * keeps nothing, so a changed field shows up at the next build. Aspect correction comes last
 * because it reshapes the corners DrawCorners has just written.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!sprite || !rt) return;
    const Vector2 size(static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height()));
    rt->SetSizeWithCurrentAnchors(0, size.x);
    rt->SetSizeWithCurrentAnchors(1, size.y);
}

void Image::BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    // Leaves before emplace_back, so an empty fill adds no command to the list.
    if (type == DrawImageMode::Filled && fill <= 0) return;
    DrawCommand& cmd = out.emplace_back();
    cmd.kind = DrawCommand::Kind::Image;
    cmd.owner = DrawCommand::OwnerOf(Id().index, Id().generation);
    cmd.sprite = sprite;
    cmd.color = FinalColor(ctx.groupAlpha);
    DrawCorners(ctx, cmd.corners);
    cmd.imageMode = type;
    if (type == DrawImageMode::Sliced) {
        const Vector4 border = sprite ? sprite->Border() : Vector4(0);
        // Without a border there is nothing to slice, so only the command falls back to Simple;
        // `type` itself is unchanged.
        if (!sprite || border == Vector4(0)) {
            cmd.imageMode = DrawImageMode::Simple;
        } else {
            cmd.border = border;
            cmd.borderScale = ctx.scale;
        }
    }
    if (type == DrawImageMode::Filled) {
        cmd.fillMethod = fillMethod;
        cmd.fillAmount = fill;
        cmd.fillOrigin = fillOrigin;
        cmd.fillClockwise = fillClockwise;
    }
    if (preserveAspect && sprite && type != DrawImageMode::Sliced && sprite->Width() > 0 && sprite->Height() > 0) {
        // Shrink the quad along one side (about the rectangle's pivot) so the picture keeps its shape.
        const RectTransform* rt = GetRectTransform();
        const Vector2 pivot = rt ? rt->Pivot() : Vector2(0.5f);
        const Vector2 right = cmd.corners[3] - cmd.corners[0];
        const Vector2 up = cmd.corners[1] - cmd.corners[0];
        const float w = glm::length(right), h = glm::length(up);
        const float spriteAspect = static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        if (w > 0 && h > 0) {
            float sx = 1, sy = 1;
            if (w / h > spriteAspect) {
                sx = spriteAspect * h / w;
            } else {
                sy = w / (spriteAspect * h);
            }
            // A square sprite in a 200 by 100 rectangle gives sx = 1 * 100 / 200 = 0.5. With a
            // centred pivot the origin moves 200 * 0.5 * 0.5 = 50 to the right, leaving a 100 by
            // 100 quad in the middle.
            const Vector2 origin = cmd.corners[0] + right * pivot.x * (1 - sx) + up * pivot.y * (1 - sy);
            cmd.corners[0] = origin;
            cmd.corners[1] = origin + up * sy;
            cmd.corners[2] = origin + up * sy + right * sx;
            cmd.corners[3] = origin + right * sx;
        }
    }
}

}  // namespace engine
