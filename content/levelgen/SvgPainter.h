#pragma once

#include <string>

#include "content/levelgen/Palette.h"
#include "content/levelgen/Polygon.h"
#include "content/levelgen/Rng.h"

namespace levelgen {

/// Draws a level's pictures as compact SVG text (coordinates to 0.1 unit, y flipped to the SVG's downward y).
/// Only what small SVG rasterisers handle: paths, circles, linear and radial gradients, opacity, transforms.
class SvgPainter {
public:
    /// The screen's background colour (docs/look.md), which every level picture's background is painted in.
    static constexpr const char* ScreenBackground = "#FFF6E9";

    /// The background: the screen's colour with a few translucent dots and sparkles, size x size.
    static std::string Background(const Palette& palette, int size, Rng& rng);
    /// The play area drawn over the background: a pale filled shape with a soft double outline.
    static std::string Region(const Polygon& region, const Palette& palette, int size);
    /// The finished picture, cropped to the figure's bounds plus pad: coloured fill, shadow, gloss, sparkles.
    static std::string Solved(const Polygon& region, const Palette& palette, const Bounds& box, Rng& rng);
    /// The target marker (64 x 64): a warm disc with a white ring and dot.
    static std::string TargetMarker();
    /// The hint marker (32 x 32): a white dot in a blue halo.
    static std::string HintMarker();
    /// Path data of a region inside the box (top-left of the box at the SVG's origin).
    static std::string PathData(const Polygon& region, const Bounds& box);
    /// A number with at most one decimal, without a trailing ".0" and never "-0".
    static std::string Num(double v);
};

}  // namespace levelgen
