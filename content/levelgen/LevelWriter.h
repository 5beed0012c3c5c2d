#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "content/levelgen/LevelPlan.h"

namespace levelgen {

/// Writes a level as a prefab folder: <out>/<scene>/prefab.json and <out>/<scene>/pictures/*.svg, everything the
/// prefab references inside the folder so that packing it makes a self-contained bundle.
class LevelWriter {
public:
    /// The prefab document.
    static nlohmann::ordered_json Prefab(const LevelPlan& plan);
    /// Every file of the level folder as (relative path, content), prefab first.
    static std::vector<std::pair<std::string, std::string>> Files(const LevelPlan& plan);
    /// Writes the folder under outDir; false with a one-line reason when a file cannot be written.
    static bool Write(const LevelPlan& plan, const std::string& outDir, std::string& error);
    /// Writes text to a file, creating its folder; false with a reason on failure.
    static bool WriteText(const std::string& path, const std::string& text, std::string& error);
    /// The solved figure's picture box: the region's bounds plus a margin for outline and sparkles.
    static Bounds SolvedBox(const Polygon& region);
};

}  // namespace levelgen
