// Checks over the committed level set: it validates, it matches its catalogue, and it regenerates byte for byte.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/LevelGenTool.h"
#include "content/levelgen/LevelIndex.h"

namespace {

namespace fs = std::filesystem;
using levelgen::LevelGenTool;
using levelgen::LevelIndex;

const std::string kLevels = std::string(QUARROW_SOURCE_DIR) + "/content/levels";
const std::string kDiffs = std::string(QUARROW_SOURCE_DIR) + "/assets/platforms/android/diffs";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

LevelIndex ShippedIndex() {
    LevelIndex index;
    std::string error;
    EXPECT_TRUE(LevelIndex::Parse(ReadAll(kLevels + "/levels.json"), index, error)) << error;
    return index;
}

fs::path Scratch(const std::string& name) {
    fs::path p = fs::path(QUARROW_BINARY_DIR) / "content-test-scratch" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

TEST(ShippedLevelsTest, TheWholeSetValidatesAgainstItsCatalogue) {
    std::ostringstream out, err;
    int code = LevelGenTool::Run({"validate", kLevels, "--diffs", kDiffs}, out, err);
    EXPECT_EQ(code, 0) << out.str() << err.str();
    EXPECT_NE(out.str().find(" 0 failed, 0 set fault(s)"), std::string::npos) << out.str();
}

TEST(ShippedLevelsTest, CatalogueShape) {
    LevelIndex index = ShippedIndex();
    ASSERT_GE(index.Levels.size(), 100u);
    std::set<std::string> subjects;
    for (const auto& e : index.Levels) {
        EXPECT_EQ(e.Tutorial, e.Level <= 3) << e.Scene;
        if (e.Tutorial) {
            EXPECT_EQ(e.Targets, e.Level) << e.Scene;
        }
        EXPECT_EQ(e.Ship, e.Level < index.FirstDownloadableLevel ? "package" : "server") << e.Scene;
        subjects.insert(e.Family);
    }
    EXPECT_EQ(subjects, (std::set<std::string>{"tutorial", "silhouette", "glyph", "symbol", "corridor"}));
    // Harder towards the end, with easy breathers on every seventh level.
    auto mean = [&](int from, int to, bool breathers) {
        double sum = 0;
        int n = 0;
        for (const auto& e : index.Levels) {
            if (e.Level >= from && e.Level <= to && (e.Level % 7 == 0) == breathers) {
                sum += e.Difficulty;
                ++n;
            }
        }
        return n ? sum / n : 0.0;
    };
    EXPECT_LT(mean(4, 30, false) + 2.0, mean(71, 100, false));
    EXPECT_LT(mean(40, 100, true) + 2.0, mean(40, 100, false));
}

TEST(ShippedLevelsTest, RegeneratesByteForByte) {
    LevelIndex index = ShippedIndex();
    std::string font = levelgen::GlyphOutline::DefaultFontPath();
    ASSERT_FALSE(font.empty());
    fs::path scratch = Scratch("regen");
    std::vector<int> picks = {1, 2, 3, 5, 9, 20, 57, static_cast<int>(index.Levels.size())};
    std::string only;
    for (int n : picks) only += (only.empty() ? "" : ",") + std::to_string(n);
    std::ostringstream out, err;
    ASSERT_EQ(LevelGenTool::Run({"generate", "--seed", std::to_string(index.Seed), "--count", std::to_string(index.Levels.size()),
                                 "--out", scratch.string(), "--only", only, "--font", font},
                                out, err),
              0)
        << err.str();
    for (int n : picks) {
        const std::string& scene = index.Levels[static_cast<size_t>(n - 1)].Scene;
        std::set<std::string> made, shipped;
        for (const auto& f : fs::recursive_directory_iterator(scratch / scene)) {
            if (f.is_regular_file()) made.insert(fs::relative(f.path(), scratch / scene).string());
        }
        for (const auto& f : fs::recursive_directory_iterator(fs::path(kLevels) / scene)) {
            if (f.is_regular_file()) shipped.insert(fs::relative(f.path(), fs::path(kLevels) / scene).string());
        }
        EXPECT_EQ(made, shipped) << scene;
        for (const std::string& f : made) {
            EXPECT_TRUE(ReadAll(scratch / scene / f) == ReadAll(fs::path(kLevels) / scene / f)) << scene << "/" << f;
        }
    }
}

TEST(ShippedLevelsTest, ValidateReportsABrokenLevelAndFails) {
    LevelIndex index = ShippedIndex();
    fs::path scratch = Scratch("broken");
    LevelIndex small;
    small.Seed = index.Seed;
    small.Levels = {index.Levels[0], index.Levels[1]};
    fs::copy(fs::path(kLevels) / small.Levels[0].Scene, scratch / small.Levels[0].Scene, fs::copy_options::recursive);
    fs::copy(fs::path(kLevels) / small.Levels[1].Scene, scratch / small.Levels[1].Scene, fs::copy_options::recursive);
    std::ofstream(scratch / "levels.json") << small.ToText();
    std::ostringstream ok, err;
    EXPECT_EQ(LevelGenTool::Run({"validate", scratch.string()}, ok, err), 0) << ok.str();

    // Move the second level's first hint point far outside its region, and drop a picture of the first.
    fs::path prefab = scratch / small.Levels[1].Scene / "prefab.json";
    nlohmann::json doc = nlohmann::json::parse(ReadAll(prefab));
    for (auto& child : doc["root"]["children"][0]["children"]) {
        if (child["name"] == "hint_0") child["transform"]["position"] = {1.0, 1.0, 0.0};
    }
    std::ofstream(prefab) << doc.dump();
    fs::remove(scratch / small.Levels[0].Scene / "pictures" / (small.Levels[0].Scene + "_bg.svg"));
    std::ostringstream out;
    EXPECT_EQ(LevelGenTool::Run({"validate", scratch.string()}, out, err), 1);
    EXPECT_NE(out.str().find("FAIL " + small.Levels[1].Scene + ": hint point 0"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("FAIL " + small.Levels[0].Scene + ": asset pictures/"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 levels, 2 failed"), std::string::npos) << out.str();
}

TEST(LevelGenToolTest, BadCommandLinesAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"generate", "--out", "x"},
        {"generate", "--seed", "-3", "--out", "x"},
        {"generate", "--seed", "1", "--out", "x", "--count", "0"},
        {"generate", "--seed", "1", "--out", "x", "--only", "5,abc"},
        {"generate", "--seed", "1", "--out", "x", "--font", "/no/such/font.ttf"},
        {"validate"},
        {"validate", "/no/such/folder"},
        {"validate", kLevels, "--tolerance", "lots"},
        {"validate", kLevels, "--bogus", "1"},
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(LevelGenTool::Run(args, out, err), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(err.str().empty());
    }
}

}  // namespace
