#pragma once

#include "engine/math/Math.h"

namespace engine {

/// One change of the primary pointer applied at the start of a frame, in the order it happened.
struct PointerEvent {
    /// What the event did to the pointer.
    enum class Kind { Press, Release, Move };
    /// Press (went down), Release (went up) or Move (same button state, new position).
    Kind kind = Kind::Move;
    /// Screen pixels, bottom-left origin, y up.
    Vector2 position{0, 0};
    /// The button state after the event.
    bool down = false;
};

}  // namespace engine
