#pragma once

#include "engine/math/Math.h"

namespace engine {

/// One frame of the primary pointer as the event system consumes it (from engine::Input, or made up
/// by tests and the scenario driver). Position in screen pixels, bottom-left origin.
struct PointerInput {
    /// The pointer is down this frame.
    bool held = false;
    /// It went down this frame.
    bool pressedThisFrame = false;
    /// It lifted this frame.
    bool releasedThisFrame = false;
    /// Where it is.
    Vector2 position{0, 0};
};

}  // namespace engine
