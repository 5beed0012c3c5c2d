#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class RectTransform;
}

namespace brenlow::debug {

/// Where one picture of a cursor part goes in one state, and how fast.
struct StateData {
    /// The picture's rectangle.
    engine::Ref<engine::RectTransform> ObjectRT;
    /// Its anchored position in the state (x and y are used).
    engine::Vector3 AnchoredPos{0, 0, 0};
    /// Its rotation in the state (Euler angles, degrees).
    engine::Vector3 Rotation{0, 0, 0};
    /// Its uniform scale in the state.
    float Scale = 1;
    /// Seconds the move into the state takes.
    float AnimDur = 0.1f;
};

}  // namespace brenlow::debug
