#pragma once

#include <string>
#include <vector>

#include "content/levelgen/Polygon.h"
#include "content/levelgen/Rng.h"
#include "content/levelgen/Shape.h"

namespace levelgen {

/// Corridors with branches, junctions and dead ends (forks, antlers, ladders, rivers with tributaries,
/// circuits, hubs, octopus arms, crossroads): the route has to go into side passages and come back, so the
/// stroke is much longer than the straight distances between the targets. Drawn in a 512 x 512 box (y up)
/// before fitting; the branch tips are the preferred target spots.
class BranchingCorridors {
public:
    /// The kinds, in catalogue order.
    static const std::vector<std::string>& Kinds();
    /// True for one of Kinds().
    static bool IsKind(const std::string& kind);
    /// Builds a corridor of the kind with the given width and complexity; the empty region for an unknown kind.
    static Polygon Build(const std::string& kind, const ShapeParams& params, Rng& rng, std::vector<Vec2>& spots);
};

}  // namespace levelgen
