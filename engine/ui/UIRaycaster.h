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
    /// The same into `hits` (its memory reused: no heap work in a steady frame).
    static void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits);
    /// The top-most hit, or null (without touching the heap in a steady frame).
    static Graphic* Raycast(Vector2 screenPoint);
};

}  // namespace engine
