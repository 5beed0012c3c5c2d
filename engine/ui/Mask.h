#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Clips everything below its object to its rectangle (a scroll view's viewport), for drawing and
/// for the pointer. The graphic on the mask's own object is drawn only with `showMaskGraphic`.
class Mask : public Behaviour {
public:
    /// Draws the graphic on the mask's object when true.
    bool showMaskGraphic = true;
};

}  // namespace engine
