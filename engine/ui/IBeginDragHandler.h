#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when a drag over them starts.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// Called by the event system.
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
