#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that react to a click: down and up on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Called by the event system.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
