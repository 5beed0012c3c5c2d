#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

/// Draws a sprite as a quad through its object's transform (position, rotation, scale).
class SpriteRenderer : public WorldRenderer {
public:
    /// The picture (nothing is drawn without one).
    std::shared_ptr<Sprite> sprite;
    /// Tint and alpha; alpha 0 draws nothing.
    Color color{1, 1, 1, 1};
    /// Mirrors the picture left-right about the pivot.
    bool flipX = false;
    /// Mirrors the picture top-bottom about the pivot.
    bool flipY = false;
    /// Size in world units; zero means the sprite's pixel size divided by pixelsPerUnit.
    Vector2 size{0, 0};
    /// Picture pixels per world unit when `size` is zero (level art uses 1).
    float pixelsPerUnit = 1;
    /// Pivot as a fraction of the drawn rectangle (0,0 bottom-left).
    Vector2 pivot{0.5f, 0.5f};

    /// The drawn size in world units (before the transform's scale).
    Vector2 DrawnSize() const;
    void BuildDrawCommands(const Camera& camera, const Matrix4& worldToDraw, DrawList& out) const override;
};

}  // namespace engine
