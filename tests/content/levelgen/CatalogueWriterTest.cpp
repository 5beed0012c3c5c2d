/*
 * Checks that catalogue entries are split into JSON files of fifty levels. Blocks returns pairs of
 * file name and text, and the test parses the texts back to compare the level number, scene and
 * tutorial flag.
 */
#include "content/levelgen/CatalogueWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

namespace {

using levelgen::CatalogueEntry;
using levelgen::CatalogueWriter;

TEST(CatalogueWriterTest, BlocksOfFiftyNamedByTheirRange) {
    std::vector<CatalogueEntry> entries;
    for (int i = 1; i <= 120; ++i) entries.push_back({i, "lvl_" + std::to_string(i), i <= 3});
    auto blocks = CatalogueWriter::Blocks(entries);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].first, "LevelSettings_1_50.json");
    EXPECT_EQ(blocks[1].first, "LevelSettings_51_100.json");
    EXPECT_EQ(blocks[2].first, "LevelSettings_101_150.json");
    // The game strips line feeds before parsing; the block must still be valid JSON then.
    std::string flat = std::regex_replace(blocks[1].second, std::regex("\n+"), "");
    nlohmann::json doc = nlohmann::json::parse(flat);
    ASSERT_EQ(doc["LevelsDiff"].size(), 50u);
    EXPECT_EQ(doc["LevelsDiff"][0]["lvl"], 51);
    EXPECT_EQ(doc["LevelsDiff"][0]["scene"], "lvl_51");
    EXPECT_EQ(doc["LevelsDiff"][0]["tutorlevel"], 0);
    // Index 2 is level 3, the last entry flagged as a tutorial above.
    EXPECT_EQ(nlohmann::json::parse(blocks[0].second)["LevelsDiff"][2]["tutorlevel"], 1);
    // The last file is named for its full range up to 150 but holds only levels 101 to 120.
    EXPECT_EQ(nlohmann::json::parse(blocks[2].second)["LevelsDiff"].size(), 20u);
}

}  // namespace
