#pragma once

#include "engine/physics2d/Collider2D.h"

namespace engine {

/// An axis-aligned rectangle (in the object's local space) of `size` centred on `offset`.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in the object's local units.
    Vector2 size{1, 1};

    /// Local containment: inside the rectangle or on its edge.
    bool ContainsLocal(Vector2 localPoint) const override;

protected:
    void AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const override;
};

}  // namespace engine
