/*
 * Chooses target centres from a grid laid over the allowed area. Preferred spots are moved to
 * their nearest grid point and taken first, then the points farthest from those already chosen
 * fill up the count. Every result is therefore a grid point that the area contains.
 */
#include "content/levelgen/TargetPlacer.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

// Infinite while nothing is chosen, so the first spot passes any finite spacing.
double NearestDistance(Vec2 p, const std::vector<Vec2>& chosen) {
    double best = INFINITY;
    for (Vec2 c : chosen) best = std::min(best, (c - p).Length());
    return best;
}

// The point of the area nearest to p among the grid candidates, if it is close enough to stand for p.
bool Snap(Vec2 p, const std::vector<Vec2>& grid, double reach, Vec2& out) {
    double best = reach;
    bool found = false;
    for (Vec2 g : grid) {
        double d = (g - p).Length();
        if (d < best) {
            best = d;
            out = g;
            found = true;
        }
    }
    return found;
}

}  // namespace

std::vector<Vec2> TargetPlacer::Place(const Polygon& centres, const std::vector<Vec2>& preferred, int count,
                                      Rng& rng) const {
    std::vector<Vec2> grid;
    Bounds b = centres.GetBounds();
    const double step = 6.0;
    for (double y = std::floor(b.MinY); y <= b.MaxY; y += step) {
        for (double x = std::floor(b.MinX); x <= b.MaxX; x += step) {
            if (centres.Contains({x, y})) grid.push_back({x, y});
        }
    }
    std::vector<Vec2> chosen;
    if (grid.empty() || count <= 0) return chosen;

    std::vector<Vec2> spots = preferred;
    // Shuffle so that which spots become decoys depends on the seed.
    for (size_t i = spots.size(); i > 1; --i) std::swap(spots[i - 1], spots[static_cast<size_t>(rng.Int(0, static_cast<int>(i) - 1))]);
    for (Vec2 s : spots) {
        if (static_cast<int>(chosen.size()) >= count) break;
        Vec2 p;
        // A spot with no grid point closer than 40 units is dropped.
        if (!Snap(s, grid, 40.0, p)) continue;
        if (NearestDistance(p, chosen) >= mSpacing) chosen.push_back(p);
    }
    // The loop below needs a starting point: with nothing chosen, all distances are infinite and
    // the first grid point would win regardless of the seed.
    if (chosen.empty()) chosen.push_back(grid[static_cast<size_t>(rng.Int(0, static_cast<int>(grid.size()) - 1))]);
    while (static_cast<int>(chosen.size()) < count) {
        double bestScore = -1.0;
        Vec2 best;
        for (Vec2 g : grid) {
            double d = NearestDistance(g, chosen);
            // The spacing is tested on the true distance, before the noise.
            if (d < mSpacing) continue;
            // A point 100 away may score only 80 and lose to one 90 away, which can reach 108.
            double score = d * rng.Range(0.8, 1.2);
            if (score > bestScore) {
                bestScore = score;
                best = g;
            }
        }
        // No grid point keeps the spacing any more, so fewer than count are returned.
        if (bestScore < 0.0) break;
        chosen.push_back(best);
    }
    return chosen;
}

}  // namespace levelgen
