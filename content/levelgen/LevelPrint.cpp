/*
 * Reduces a level to one 64-bit word per grid row plus its target centres, so that shapes can be
 * compared with bit operations. Mirrored rows are worked out once, beside the plain ones, while
 * targets are mirrored at comparison time. Alike needs shape and targets to agree in the same
 * orientation.
 */
#include "content/levelgen/LevelPrint.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace levelgen {

LevelPrint LevelPrint::Of(const LevelData& level) {
    LevelPrint p;
    const double w = level.SceneWidth > 0 ? level.SceneWidth : 512.0;
    const double h = level.SceneHeight > 0 ? level.SceneHeight : 512.0;
    p.mWidth = w;
    // One scan line through the middle of each row of cells; crossings with every edge, filled pairwise.
    std::vector<double> crossings;
    for (int row = 0; row < Cells; ++row) {
        const double y = (row + 0.5) * h / Cells;
        crossings.clear();
        for (const Path& ring : level.Region) {
            for (size_t i = 0, n = ring.size(); i < n; ++i) {
                Vec2 a = ring[i], b = ring[(i + 1) % n];
                // An end exactly on the scan line counts as not above it, so an outline passing
                // through a vertex there is crossed once, not twice. Horizontal edges are skipped
                // too, which keeps the divisor below from being zero.
                if ((a.y > y) == (b.y > y)) continue;
                crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
            }
        }
        std::sort(crossings.begin(), crossings.end());
        std::uint64_t bits = 0;
        // Crossings of all rings are pooled, so a ring inside another cuts a hole: 100, 200, 300,
        // 400 fills 100 to 200 and 300 to 400. With cells 8 wide, the first span sets columns 12
        // (centre 100) to 24 (centre 196).
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            for (int col = 0; col < Cells; ++col) {
                const double x = (col + 0.5) * w / Cells;
                if (x >= crossings[k] && x < crossings[k + 1]) bits |= std::uint64_t{1} << col;
            }
        }
        p.mRows[static_cast<size_t>(row)] = bits;
        std::uint64_t mirrored = 0;
        for (int col = 0; col < Cells; ++col) {
            if (bits >> col & 1) mirrored |= std::uint64_t{1} << (Cells - 1 - col);
        }
        p.mMirroredRows[static_cast<size_t>(row)] = mirrored;
    }
    for (const TargetSpot& t : level.Targets) p.mTargets.push_back(t.Centre);
    return p;
}

int LevelPrint::CellCount() const {
    int n = 0;
    for (std::uint64_t r : mRows) n += std::popcount(r);
    return n;
}

double LevelPrint::ShapeOverlap(const LevelPrint& other, bool mirrored) const {
    const auto& theirs = mirrored ? other.mMirroredRows : other.mRows;
    int both = 0, either = 0;
    for (size_t r = 0; r < mRows.size(); ++r) {
        both += std::popcount(mRows[r] & theirs[r]);
        either += std::popcount(mRows[r] | theirs[r]);
    }
    // Two empty regions count as identical, which also avoids dividing by zero.
    return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

double LevelPrint::TargetDistance(const LevelPrint& other, bool mirrored) const {
    if (mTargets.size() != other.mTargets.size()) return INFINITY;
    auto theirs = other.mTargets;
    if (mirrored) {
        for (Vec2& t : theirs) t.x = other.mWidth - t.x;
    }
    auto farthest = [](const std::vector<Vec2>& from, const std::vector<Vec2>& to) {
        double worst = 0.0;
        for (Vec2 a : from) {
            double nearest = INFINITY;
            for (Vec2 b : to) nearest = std::min(nearest, (a - b).Length());
            worst = std::max(worst, nearest);
        }
        return worst;
    };
    // Both directions are needed: targets at x 0 and 10 against 0 and 100 give 10 one way but 90
    // the other.
    return std::max(farthest(mTargets, theirs), farthest(theirs, mTargets));
}

bool LevelPrint::Alike(const LevelPrint& other) const {
    if (mTargets.size() != other.mTargets.size()) return false;
    // The shapes first: a few bit operations, where the targets take a distance for every pair.
    for (bool mirrored : {false, true}) {
        if (ShapeOverlap(other, mirrored) >= SameShape && TargetDistance(other, mirrored) <= SameTargets) return true;
    }
    return false;
}

}  // namespace levelgen
