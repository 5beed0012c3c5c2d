#pragma once

#include <vector>

#include "content/levelgen/Polygon.h"

namespace levelgen {

/// The planned stroke: the targets in visiting order and the polyline that joins them.
struct Route {
    /// Indices into the targets, in visiting order.
    std::vector<int> Order;
    /// The stroke, starting at the first target and ending at the last.
    Path Points;
    /// Length of the stroke.
    double Length = 0.0;
    /// False when some target cannot be reached from the others inside the walkable area.
    bool Ok = false;
};

/// Plans the shortest stroke over all targets inside a walkable area (the region shrunk by the finger
/// tolerance): legs are shortest paths over the visibility graph of the area's reflex corners, and the
/// visiting order is exact (subset dynamic programme, free start and end) for up to 12 targets.
class RoutePlanner {
public:
    /// Planner over the walkable area.
    explicit RoutePlanner(const Polygon& walkable);

    /// The shortest stroke visiting every target.
    Route Plan(const std::vector<Vec2>& targets) const;

    /// Hint points along a stroke: every corner, plus evenly spaced points no farther apart than spacing.
    static Path SampleHints(const Path& stroke, double spacing);

private:
    Polygon mWalkable;
    // Sight lines are tested against the area grown by a hair, so that lines running along its edges count.
    Polygon mSight;
    std::vector<Vec2> mCorners;
    std::vector<std::vector<int>> mCornerLinks;
};

}  // namespace levelgen
