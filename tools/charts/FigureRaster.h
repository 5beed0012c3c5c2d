#pragma once

#include <string>

#include "tools/charts/Figure.h"

namespace quarrow::charts {

/// Turns a figure into a PNG: the shapes through SDL_image's SVG rasteriser, then every label set in DejaVu
/// Sans with SDL_ttf (labels turned by 90 degrees are set upright and rotated; other angles are set level).
class FigureRaster {
public:
    /// The folder that holds DejaVuSans.ttf and DejaVuSans-Bold.ttf: the repository's assets/fonts when it can
    /// be found from the working folder or the source tree, else Debian's fonts-dejavu-core folder.
    static std::string DefaultFontFolder();
    /// Writes the figure to a PNG file; false with a one-line reason.
    static bool WritePng(const Figure& figure, const std::string& path, const std::string& fontFolder, std::string& error);
};

}  // namespace quarrow::charts
