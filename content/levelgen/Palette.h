#pragma once

#include <string>
#include <vector>

namespace levelgen {

/// The colours of one level's pictures: a soft sky, a pale play area and a richer solved figure.
struct Palette {
    /// Name, for the catalogue's index.
    std::string Name;
    /// Background gradient, top and bottom.
    std::string SkyTop, SkyBottom;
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
