#pragma once

#include <vector>

#include "tools/report/LevelStats.h"
#include "tools/report/PlayEvent.h"

namespace quarrow::report {

/// Turns level_start and level_finish events into per-level figures: who reached each level and who solved
/// it, the time, wrong tries and hints it took, how many players stopped there, and the levels that stand out
/// as too hard against their neighbours.
class PlayStats {
public:
    /// Levels this many below and above are a level's neighbours when it is judged.
    static constexpr int Neighbours = 10;
    /// A level is judged only when at least this many installations reached it (and a tenth of them all).
    static constexpr int MinPlayers = 3;

    /// The figures of every level any installation started, in level order. maxLoopLevel turns a pass's
    /// level_number back into a level counted over passes.
    static std::vector<LevelStats> Compute(const std::vector<PlayEvent>& events, int installs, int maxLoopLevel);
    /// The median of values (0 for none).
    static double Median(std::vector<double> values);
};

}  // namespace quarrow::report
