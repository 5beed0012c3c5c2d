#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

/// A circle of `radius` around `offset`. It stays a circle under any scale: the world radius is
/// `radius` times the longer of the object's two world axis lengths (max(|scale.x|, |scale.y|) when
/// there is no skew), so a non-uniformly scaled circle covers the ellipse it is drawn as. A circle of
/// zero world radius contains nothing.
class CircleCollider2D : public Collider2D {
public:
    /// Radius in the object's local units.
    float radius = 0.5f;

    /// Local containment: within `radius` of `offset` (the edge counts as inside; radius 0 holds nothing).
    bool ContainsLocal(Vector2 localPoint) const override;
    /// Centre of the circle in the world.
    Vector2 WorldCenter() const;
    /// Radius of the circle in the world.
    float WorldRadius() const;

protected:
    bool ContainsWorld(const ColliderFrame& frame, Vector2 worldPoint) const override;
    void AppendCrossings(const ColliderFrame& frame, Vector2 a, Vector2 b, std::vector<float>& out) const override;
    void AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const override;
};

}  // namespace engine
