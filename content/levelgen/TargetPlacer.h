#pragma once

#include <vector>

#include "content/levelgen/Polygon.h"
#include "content/levelgen/Rng.h"

namespace levelgen {

/// Places target spots where a finger fits: each centre lies in the area of allowed centres (the region
/// shrunk by the target radius plus a margin), and any two centres are at least the spacing apart.
class TargetPlacer {
public:
    /// Placer keeping centres at least spacing apart.
    explicit TargetPlacer(double spacing) : mSpacing(spacing) {}

    /// Up to count centres inside centres; preferred spots are used first (in a random subset), the rest
    /// spread out over the area (farthest-point choice with a little noise). May return fewer than count.
    std::vector<Vec2> Place(const Polygon& centres, const std::vector<Vec2>& preferred, int count, Rng& rng) const;

private:
    double mSpacing;
};

}  // namespace levelgen
