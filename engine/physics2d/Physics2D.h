#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider2D;

/// World queries over every enabled collider on an active object.
class Physics2D {
public:
    /// Layer mask that takes every layer.
    static constexpr int AllLayers = -1;

    /// The colliders containing the world point whose object's layer is in `layerMask`, in the order
    /// they became enabled.
    static std::vector<Collider2D*> OverlapPoint(Vector2 point, int layerMask = AllLayers);
    /// Same, filling `out` (cleared first) to spare an allocation per call; returns the count.
    static int OverlapPoint(Vector2 point, std::vector<Collider2D*>& out, int layerMask = AllLayers);
};

}  // namespace engine
