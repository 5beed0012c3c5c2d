#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a pointer that went down on them lifts (anywhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Called by the event system.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
