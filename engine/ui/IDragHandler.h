#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// Implemented by components that follow a drag; their object becomes the press's drag target.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Called by the event system.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
