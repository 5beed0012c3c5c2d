#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A sprite (or a plain colour when it has none) filling its rectangle: simple, sliced by the
/// sprite's border, or filled up to a fraction horizontally, vertically or radially.
class Image : public Graphic {
public:
    /// The picture; none draws a solid rectangle of `color`.
    std::shared_ptr<Sprite> sprite;
    /// Simple, Sliced or Filled.
    DrawImageMode type = DrawImageMode::Simple;
    /// How a filled image grows.
    FillMethod fillMethod = FillMethod::Radial360;
    /// Fraction shown of a filled image, 0..1.
    float fillAmount = 1;
    /// Where the fill starts (0..3 depending on the method: left/bottom/… as the renderer defines).
    int fillOrigin = 0;
    /// Radial fills turn clockwise when true.
    bool fillClockwise = true;
    /// Keeps the sprite's aspect ratio inside the rectangle (simple and filled images).
    bool preserveAspect = false;

    /// Sets the fill amount, clamped to 0..1.
    void SetFillAmount(float amount);
    /// Sizes the rectangle to the sprite's pixel size (no effect without a sprite).
    void SetNativeSize();

    void BuildDrawCommands(const UIDrawContext& ctx, DrawList& out) const override;
};

}  // namespace engine
