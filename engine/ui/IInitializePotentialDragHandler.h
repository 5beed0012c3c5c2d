#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by drag targets that want to know a press may become a drag (to stop inertia).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    /// Called by the event system.
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
