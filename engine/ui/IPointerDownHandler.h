#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react when the pointer goes down on their object (or a child).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// Called by the event system.
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
