#pragma once

#include <vector>

#include "engine/render/WorldRenderer.h"

namespace engine {

/// Draws a smooth polyline with round joins and caps; width and colour run from start to end
/// along the line's length. A line that only grew since the last frame (a stroke being drawn) has just
/// its new points converted, and the renderer draws just its new pieces.
class LineRenderer : public WorldRenderer {
public:
    /// The points, in world space or (useWorldSpace false) in the object's local space.
    std::vector<Vector3> positions;
    /// Width in world units at the first point.
    float startWidth = 0.1f;
    /// Width in world units at the last point.
    float endWidth = 0.1f;
    /// Colour at the first point.
    Color startColor{1, 1, 1, 1};
    /// Colour at the last point.
    Color endColor{1, 1, 1, 1};
    /// True: positions are world points; false: they move with the object's transform.
    bool useWorldSpace = true;

    /// Number of points.
    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Replaces every point.
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    /// Sets one point (ignored out of range).
    void SetPosition(int index, Vector3 p);

    void BuildDrawCommands(const Camera& camera, const Matrix4& worldToDraw, DrawList& out) const override;

private:
    // The draw points of the last build and what they were made from.
    mutable std::vector<Vector3> mBuiltFrom;
    mutable std::vector<Vector2> mDrawPoints;
    mutable Matrix4 mBuiltMatrix{0};
};

}  // namespace engine
