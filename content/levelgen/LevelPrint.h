#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/levelgen/LevelData.h"

namespace levelgen {

/// A coarse print of one level for telling levels apart: its allowed region on a 64 x 64 grid over the
/// picture and its target centres. Two levels are alike when a player would take one for the other: nearly
/// the same shape with nearly the same targets, as drawn or mirrored.
class LevelPrint {
public:
    /// Grid cells a side.
    static constexpr int Cells = 64;
    /// Regions overlapping at least this much (intersection over union) count as the same shape.
    static constexpr double SameShape = 0.85;
    /// Target layouts whose targets all lie within this distance of one of the other's count as the same.
    static constexpr double SameTargets = 40.0;

    /// The print of a level (region cells by their centres, even-odd).
    static LevelPrint Of(const LevelData& level);

    /// Intersection over union of the two regions' cells, 0 to 1; mirrored compares with the other mirrored.
    double ShapeOverlap(const LevelPrint& other, bool mirrored = false) const;
    /// The largest distance from a target of either level to the nearest target of the other (world units);
    /// infinite when the numbers of targets differ.
    double TargetDistance(const LevelPrint& other, bool mirrored = false) const;
    /// True when the two levels would look alike, as drawn or one mirrored.
    bool Alike(const LevelPrint& other) const;
    /// Number of grid cells the region covers.
    int CellCount() const;

private:
    std::array<std::uint64_t, Cells> mRows{};
    std::array<std::uint64_t, Cells> mMirroredRows{};
    std::vector<Vec2> mTargets;
    double mWidth = 512.0;
};

}  // namespace levelgen
