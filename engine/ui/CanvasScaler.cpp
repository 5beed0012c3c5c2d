/*
 * Turns a screen size into a canvas scale, either a fixed factor or a logarithmic blend of the
 * width and height ratios.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFor(Vector2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return ScaleWithScreenSize(screenSize, referenceResolution, matchWidthOrHeight);
}

float CanvasScaler::ScaleWithScreenSize(Vector2 screenSize, Vector2 reference, float match) {
    if (screenSize.x <= 0 || screenSize.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const double logW = std::log(static_cast<double>(screenSize.x) / reference.x);
    const double logH = std::log(static_cast<double>(screenSize.y) / reference.y);
    // With ratios 2 and 1 and a match of 0.5 this gives about 1.41, the geometric mean.
    return static_cast<float>(std::exp(logW + (logH - logW) * m));
}

}  // namespace engine
