#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Graphic;

/// One step of walking a canvas in draw order: a graphic with the state the groups and masks above
/// it give it, or the start or end of a masked subtree.
struct UIWalkItem {
    /// What the step is.
    enum class Kind : std::uint8_t { Graphic, PushClip, PopClip };
    Kind kind = Kind::Graphic;
    /// The graphic (Graphic steps).
    Graphic* graphic = nullptr;
    /// Product of the canvas groups' alpha over the graphic.
    float groupAlpha = 1;
    /// False when a canvas group above lets the pointer through.
    bool blocksRaycasts = true;
    /// False when a canvas group above locks interaction.
    bool interactable = true;
    /// True when a mask above clips the graphic; `clip` is the clip area.
    bool clipped = false;
    /// Clip area in screen pixels (bottom-left origin); for PushClip the new area.
    Rect clip;
    /// False for a mask's own graphic that is not shown (it still catches the pointer).
    bool drawn = true;
};

}  // namespace engine
