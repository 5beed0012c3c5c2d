#pragma once

#include <string>
#include <vector>

namespace quarrow::report {

/// What the players did on one level, over every installation.
struct LevelStats {
    /// Level number counted over passes of the catalogue (pass 2 of a 300-level catalogue starts at 301).
    int Level = 0;
    /// The scene name the events carry.
    std::string Name;
    /// Installations that started the level, and that solved it.
    int Reached = 0, Solved = 0;
    /// Median seconds to solve (over the installations that solved it).
    double MedianSeconds = 0;
    /// Wrong tries before the solve: mean and median.
    double MeanWrong = 0, MedianWrong = 0;
    /// Hints used: the mean a solve, and the share of solvers who used at least one.
    double MeanHints = 0, HintShare = 0;
    /// Share of the installations that reached this level and never started the next one.
    double DropAfter = 0;
    /// Why the level stands out as too hard (empty when it does not).
    std::vector<std::string> Reasons;
    /// How far it stands out (0 when it does not); the report lists the highest first.
    double Score = 0;
};

}  // namespace quarrow::report
