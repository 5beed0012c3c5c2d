#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

/// One level in the generated set's index.
struct LevelIndexEntry {
    /// Level number from 1.
    int Level = 0;
    /// Scene name (also the level's folder name).
    std::string Scene;
    /// A tutorial level.
    bool Tutorial = false;
    /// Picture family and subject.
    std::string Family, Subject;
    /// "package" (bundle ships in assets/bundles/scenes/) or "server" (content server's scenes folder).
    std::string Ship;
    /// Number of targets.
    int Targets = 0;
    /// The validator's difficulty figure.
    double Difficulty = 0.0;
};

/// The index of a generated level set (levels.json beside the level folders): what the packer and the
/// validator walk, and where each level's bundle goes.
struct LevelIndex {
    /// Seed the set was made from.
    std::uint64_t Seed = 0;
    /// First level whose bundle is downloaded rather than shipped.
    int FirstDownloadableLevel = 16;
    /// Finger tolerance the routes were planned with.
    double FingerTolerance = 18.0;
    /// Levels in order.
    std::vector<LevelIndexEntry> Levels;

    /// The index as JSON text.
    std::string ToText() const;
    /// Parses the index; false with a one-line reason when malformed.
    static bool Parse(const std::string& text, LevelIndex& out, std::string& error);
};

}  // namespace levelgen
