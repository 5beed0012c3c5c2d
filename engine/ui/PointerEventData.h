#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {

/// The primary pointer as the interface handlers see it; positions in screen pixels (bottom-left).
struct PointerEventData {
    /// Which pointer: 0 is the primary one (the left mouse button or first touch, the only one routed).
    int pointerId = 0;
    /// Where the pointer is now.
    Vector2 position{0, 0};
    /// Movement since the previous frame.
    Vector2 delta{0, 0};
    /// Where it went down.
    Vector2 pressPosition{0, 0};
    /// The object under the pointer (the graphic hit), or null.
    Ref<GameObject> pointerCurrentRaycast;
    /// The object that took the pointer down (or the click target when nothing did).
    Ref<GameObject> pointerPress;
    /// The object that receives drags of this press.
    Ref<GameObject> pointerDrag;
    /// True once the pointer moved beyond the drag threshold with a drag target.
    bool dragging = false;
    /// True while a release may still count as a click.
    bool eligibleForClick = false;
    /// False lets a drag start with the first movement (a slider sets it when a press may drag it).
    bool useDragThreshold = true;
};

}  // namespace engine
