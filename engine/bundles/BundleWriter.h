#pragma once

#include <string>

namespace engine {

/// Packs a prefab folder (prefab.json plus the pictures and sounds it references) into a bundle.
class BundleWriter {
public:
    /// Zips every file below `folder` (sorted, fixed timestamps, so the same input gives the same bytes)
    /// into `outPath` (written atomically) and writes `<outPath>.manifest` beside it. False with one error
    /// line on failure; an existing bundle is then left as it was.
    static bool Pack(const std::string& folder, const std::string& outPath);
    /// The bundle bytes for a folder; empty with an error line on failure.
    static std::string PackToMemory(const std::string& folder);
};

}  // namespace engine
