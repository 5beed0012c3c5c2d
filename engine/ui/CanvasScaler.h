#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// Sets its canvas's scale factor: constant, or from the screen size against a reference resolution,
/// matching the width (0), the height (1) or a blend in between on a logarithmic scale.
class CanvasScaler : public Behaviour {
public:
    /// How the scale is chosen.
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    /// The scale mode.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The resolution the interface is designed for.
    Vector2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0;
    /// The scale in constant mode.
    float scaleFactor = 1;

    /// The scale for a screen of `screenSize` pixels.
    float ScaleFor(Vector2 screenSize) const;
    /// scale = exp(lerp(log(w / refW), log(h / refH), match)); 1 for degenerate sizes.
    static float ScaleWithScreenSize(Vector2 screenSize, Vector2 reference, float match);
};

}  // namespace engine
