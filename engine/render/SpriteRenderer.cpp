/*
 * Turns a sprite into one image draw command. The drawn size and pivot give a local rectangle,
 * flips choose which corner takes which picture edge, and the object's matrix followed by
 * worldToDraw carries the four corners into draw space.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

Vector2 SpriteRenderer::DrawnSize() const {
    // One non-zero component is enough to override the picture's size, so {5, 0} is returned as it
    // stands and BuildDrawCommands then draws nothing.
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite) return {0, 0};
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    return Vector2(float(sprite->Width()), float(sprite->Height())) / ppu;
}

void SpriteRenderer::BuildDrawCommands(const Camera&, const Matrix4& worldToDraw, DrawList& out) const {
    if (!sprite || color.a <= 0) return;
    const Vector2 s = DrawnSize();
    if (s.x == 0 || s.y == 0) return;
    // The pivot lands on the local origin: width 4 with pivot.x 0.25 gives x0 = -1 and x1 = 3.
    const float x0 = -pivot.x * s.x, x1 = (1 - pivot.x) * s.x;
    const float y0 = -pivot.y * s.y, y1 = (1 - pivot.y) * s.y;
    // Picture corners bottom-left, top-left, top-right, bottom-right in local space; a flip swaps
    // which local corner each picture corner lands on.
    const float lx = flipX ? x1 : x0, rx = flipX ? x0 : x1;
    const float by = flipY ? y1 : y0, ty = flipY ? y0 : y1;
    const Vector2 local[4] = {{lx, by}, {lx, ty}, {rx, ty}, {rx, by}};
    const Matrix4 m = worldToDraw * GetTransform()->LocalToWorld();
    DrawCommand& c = out.emplace_back();
    c.kind = DrawCommand::Kind::Image;
    c.owner = DrawCommand::OwnerOf(Id().index, Id().generation);
    c.sprite = sprite;
    c.color = color;
    for (int i = 0; i < 4; ++i) {
        const Vector4 p = m * Vector4(local[i], 0, 1);
        c.corners[i] = {p.x, p.y};
    }
}

}  // namespace engine
