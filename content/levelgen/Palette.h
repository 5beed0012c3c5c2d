#pragma once

#include <string>
#include <vector>

namespace levelgen {

/// The colours of one level's pictures: soft background dots, a pale play area and a richer solved figure.
/// The background itself is the screen's colour (SvgPainter::ScreenBackground) in every palette.
struct Palette {
    /// Name, for the catalogue's index.
    std::string Name;
    /// Soft background dots.
    std::string Dots;
    /// The play area's fill gradient and its outline.
    std::string AreaTop, AreaBottom, AreaEdge;
    /// The solved figure's gradient and sparkles.
    std::string SolvedTop, SolvedBottom, Sparkle;

    /// Every palette, in a fixed order.
    static const std::vector<Palette>& All();
};

}  // namespace levelgen
