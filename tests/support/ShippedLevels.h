#pragma once

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarrow::test {

/// One level of the committed level index, with the place its bundle ships from.
struct ShippedLevel {
    int lvl = 0;
    std::string scene;
    std::string bundle;  ///< the package's bundle for the first levels, the content server's for the rest
};

/// Every level of content/levels/levels.json, in order (empty when the index cannot be read).
inline std::vector<ShippedLevel> ShippedLevels() {
    const std::string root = QUARROW_SOURCE_DIR;
    std::ifstream in(root + "/content/levels/levels.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto index = nlohmann::json::parse(text.str(), nullptr, false);
    std::vector<ShippedLevel> out;
    if (index.is_discarded() || !index.contains("levels") || !index["levels"].is_array()) return out;
    for (const auto& l : index["levels"]) {
        const std::string scene = l.value("scene", std::string());
        std::string lower = scene;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool package = l.value("ship", std::string()) == "package";
        out.push_back({l.value("lvl", 0), scene,
                       package ? root + "/assets/bundles/scenes/" + lower
                               : root + "/server/StreamingAssets/Android/bundles/scenes/" + scene});
    }
    return out;
}

/// The first level numbers of the blocks of fifty the index covers (1, 51, 101, ...), so that tests over every
/// level can run block by block side by side.
inline std::vector<int> ShippedBlocks() {
    std::vector<int> blocks;
    const int count = static_cast<int>(ShippedLevels().size());
    for (int first = 1; first <= count; first += 50) blocks.push_back(first);
    if (blocks.empty()) blocks.push_back(1);  // a test that then finds no level fails instead of vanishing
    return blocks;
}

/// The levels of the block that starts at `first`.
inline std::vector<ShippedLevel> ShippedBlock(int first) {
    std::vector<ShippedLevel> out;
    for (const ShippedLevel& l : ShippedLevels()) {
        if (l.lvl >= first && l.lvl < first + 50) out.push_back(l);
    }
    return out;
}

/// A test name for a block: "levels_51_100".
inline std::string BlockName(int first) { return "levels_" + std::to_string(first) + "_" + std::to_string(first + 49); }

}  // namespace quarrow::test
