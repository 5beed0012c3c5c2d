#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a drag ends.
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// Called by the event system.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
