#pragma once

#include <string>
#include <vector>

#include "content/levelgen/LevelIndex.h"
#include "content/levelgen/LevelValidator.h"
#include "tools/charts/Figure.h"

namespace levelgen {

/// The difficulty curve of a level set for the level designer: per level the validator's difficulty figure
/// (bars in the colour of the picture's family, a rolling mean, the designed breathers marked), the targets,
/// the route's length against the straight distances between its targets, the detour ratio, the bends and
/// the narrowest passage, one panel each over the same level axis.
class DifficultyChart {
public:
    /// One level: its index entry and the validator's measures.
    struct Level {
        LevelIndexEntry Entry;
        LevelReport Measures;
    };

    /// The figure for the levels, in level order.
    static quarrow::charts::Figure Draw(const std::vector<Level>& levels);
    /// A plain-text table of the measures per block of fifty levels (means, and the median passage).
    static std::string BlockSummary(const std::vector<Level>& levels);
    /// The mean of values[i - half .. i + half] (clipped at the ends) for every i.
    static std::vector<double> RollingMean(const std::vector<double>& values, int half);
};

}  // namespace levelgen
