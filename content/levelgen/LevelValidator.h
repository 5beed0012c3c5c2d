#pragma once

#include <string>
#include <vector>

#include "content/levelgen/LevelData.h"
#include "content/levelgen/LevelMetrics.h"

namespace levelgen {

/// The outcome of checking one level.
struct LevelReport {
    /// Scene name.
    std::string SceneName;
    /// One line per fault; empty when the level is sound.
    std::vector<std::string> Faults;
    /// Number of targets.
    int Targets = 0;
    /// Number of hint points.
    int Hints = 0;
    /// Length of the hint route.
    double RouteLength = 0.0;
    /// Corners of the hint route sharper than 35 degrees.
    int Turns = 0;
    /// Smallest distance from the hint route to the region's edge.
    double Clearance = 0.0;
    /// Width of the narrowest passage the route runs through: the region's width straight across the route,
    /// least over the hint points and the middles between them.
    double Passage = 0.0;
    /// Sum of the straight distances between the targets, taken in the order the route passes them.
    double StraightLength = 0.0;
    /// How much longer the route is than those straight distances (1 when it never turns aside).
    double DetourRatio = 1.0;
    /// How hard the level is: targets, route length, turns and tight passages (about 1 to 15).
    double Difficulty = 0.0;
};

/// Checks level scenes geometrically: the hint route stays inside the region shrunk by the finger tolerance
/// and passes over every target; targets lie inside the region and do not overlap; target names follow the
/// naming rule; hint ids are unique; scene names are safe file names and unique over a set.
class LevelValidator {
public:
    /// Validator with the given finger tolerance.
    explicit LevelValidator(double fingerTolerance = LevelMetrics::FingerTolerance) : mTolerance(fingerTolerance) {}

    /// Checks one level.
    LevelReport Check(const LevelData& level) const;
    /// Checks what only a whole set can show (scene names unique, also ignoring case); one line per fault.
    static std::vector<std::string> CheckSet(const std::vector<std::string>& sceneNames);
    /// Checks that no two levels of a set look alike (LevelPrint::Alike): one fault line per such pair, except
    /// pairs within the fixed first hundred (LevelMetrics::FixedLevels), which go to `notes` when given.
    /// numbers[i] is the level number of levels[i].
    static std::vector<std::string> CheckDistinct(const std::vector<LevelData>& levels, const std::vector<int>& numbers,
                                                  std::vector<std::string>* notes = nullptr);
    /// True when the name is non-empty and made of letters, digits, '_' and '-' only.
    static bool SafeSceneName(const std::string& name);

private:
    double mTolerance;
};

}  // namespace levelgen
