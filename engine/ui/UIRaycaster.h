#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Graphic;

/// Finds the graphics under a screen point (bottom-left pixels) in reverse draw order: every active
/// raycast-target graphic whose rectangle holds the point, inside its masks and its canvas's area,
/// with no canvas group above it that lets the pointer through. Transparency does not matter.
class UIRaycaster {
public:
    /// Every hit, top-most first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    /// The top-most hit, or null.
    static Graphic* Raycast(Vector2 screenPoint);
};

}  // namespace engine
