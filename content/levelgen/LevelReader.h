#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "content/levelgen/LevelData.h"

namespace levelgen {

/// Reads the parts of a level prefab the validator checks: the scene manager's size and item list, the allowed
/// region, the target spots and the hint points (world positions from the objects' transforms).
class LevelReader {
public:
    /// Reads a prefab file; false with a one-line reason when it is missing or malformed.
    static bool ReadFile(const std::string& path, LevelData& out, std::string& error);
    /// Reads a parsed prefab document.
    static bool Read(const nlohmann::json& doc, LevelData& out, std::string& error);
};

}  // namespace levelgen
