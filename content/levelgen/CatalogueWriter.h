#pragma once

#include <string>
#include <utility>
#include <vector>

namespace levelgen {

/// One level of the catalogue as the game's level blocks list it.
struct CatalogueEntry {
    /// Level number from 1.
    int Level = 0;
    /// Base scene name.
    std::string Scene;
    /// A tutorial level.
    bool Tutorial = false;
};

/// Writes the level catalogue blocks the game reads: "LevelSettings_<first>_<last>.json" (resource "LevelSettings_<first>_<last>") for blocks of 50 levels
/// (1-50, 51-100, ...), each one JSON object with the member "LevelsDiff", one entry per level.
class CatalogueWriter {
public:
    /// Levels per block.
    static constexpr int BlockSize = 50;
    /// Every block as (file name, JSON text), in level order; levels must be numbered 1..n without gaps.
    static std::vector<std::pair<std::string, std::string>> Blocks(const std::vector<CatalogueEntry>& entries);
    /// Writes the blocks into a folder; false with a one-line reason on failure.
    static bool Write(const std::string& dir, const std::vector<CatalogueEntry>& entries, std::string& error);
};

}  // namespace levelgen
