// Checks over the committed level set: it validates, it matches its catalogue, and it regenerates byte for byte.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/LevelGenTool.h"
#include "content/levelgen/LevelIndex.h"
#include "content/levelgen/LevelReader.h"
#include "content/levelgen/LevelValidator.h"
#include "content/levelgen/Rng.h"
#include "content/levelgen/ShapeFamilies.h"

namespace {

namespace fs = std::filesystem;
using levelgen::LevelGenTool;
using levelgen::LevelIndex;

const std::string kLevels = std::string(QUARROW_SOURCE_DIR) + "/content/levels";
const std::string kDiffs = std::string(QUARROW_SOURCE_DIR) + "/assets/platforms/android/diffs";

// Binary mode keeps line endings as stored, which the byte comparison needs. A file that cannot be
// opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A failed parse is recorded but does not stop the caller, because a fatal assertion cannot be
// used in a function that returns a value. Tests that index far into the list therefore assert its
// size first.
LevelIndex ShippedIndex() {
    LevelIndex index;
    std::string error;
    EXPECT_TRUE(LevelIndex::Parse(ReadAll(kLevels + "/levels.json"), index, error)) << error;
    return index;
}

// Deletes whatever an earlier run left under this name, so old files cannot affect the result.
// Each test needs a name of its own, or tests run in parallel would delete each other's folders.
fs::path Scratch(const std::string& name) {
    fs::path p = fs::path(QUARROW_BINARY_DIR) / "content-test-scratch" / name;
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Every committed level validates, the catalogue blocks match the index, and no two levels look alike: the one
// pair the first hundred shipped with is noted, never a new one.
TEST(ShippedLevelsTest, TheWholeSetValidatesAgainstItsCatalogue) {
    std::ostringstream out, err;
    int code = LevelGenTool::Run({"validate", kLevels, "--diffs", kDiffs}, out, err);
    EXPECT_EQ(code, 0) << out.str() << err.str();
    // The leading space matters: without it, "10 failed" would also match.
    EXPECT_NE(out.str().find(" 0 failed, 0 set fault(s)"), std::string::npos) << out.str();
    std::vector<std::string> notes;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("NOTE set: ", 0) == 0) notes.push_back(line);
    }
    // Exactly one note is expected, so a new look-alike pair fails here even though the run itself
    // returns 0.
    ASSERT_EQ(notes.size(), 1u) << out.str();
    EXPECT_NE(notes[0].find("lvl_015_branches and lvl_063_branches look alike"), std::string::npos) << notes[0];
}

// Checks the rules that tie a catalogue entry's fields to its level number, then compares average
// difficulty over ranges of levels.
TEST(ShippedLevelsTest, CatalogueShape) {
    LevelIndex index = ShippedIndex();
    ASSERT_GE(index.Levels.size(), 300u);
    std::set<std::string> subjects;
    for (const auto& e : index.Levels) {
        EXPECT_EQ(e.Tutorial, e.Level <= 3) << e.Scene;
        if (e.Tutorial) {
            // A tutorial level has as many targets as its number: one, two, then three.
            EXPECT_EQ(e.Targets, e.Level) << e.Scene;
        }
        EXPECT_EQ(e.Ship, e.Level < index.FirstDownloadableLevel ? "package" : "server") << e.Scene;
        subjects.insert(e.Family);
    }
    // Comparing whole sets fails on an unknown family as well as on one that has disappeared.
    EXPECT_EQ(subjects, (std::set<std::string>{"tutorial", "silhouette", "glyph", "symbol", "corridor"}));
    // Harder towards the end, with easy breathers on every seventh level.
    auto mean = [&](int from, int to, bool breathers) {
        double sum = 0;
        int n = 0;
        for (const auto& e : index.Levels) {
            // With breathers true this picks multiples of seven, such as 42 and 49; with false it
            // picks the levels between them. Both ends of the range are included.
            if (e.Level >= from && e.Level <= to && (e.Level % 7 == 0) == breathers) {
                sum += e.Difficulty;
                ++n;
            }
        }
        // An empty selection gives 0 instead of dividing by zero.
        return n ? sum / n : 0.0;
    };
    // The range starts at 4 to leave out the tutorials. The added 2.0 is the least rise in average
    // difficulty that passes, so equal averages fail.
    EXPECT_LT(mean(4, 30, false) + 2.0, mean(71, 100, false));
    EXPECT_LT(mean(40, 100, true) + 2.0, mean(40, 100, false));
    // Past the first hundred: a slow rise from block to block, still with breathers.
    EXPECT_LT(mean(101, 150, false) + 1.0, mean(251, 300, false));
    EXPECT_LT(mean(101, 300, true) + 3.0, mean(101, 300, false));
}

// Levels 101 to 300 show pictures the first hundred did not, each once: more alphabets (Greek, Cyrillic),
// more symbols and silhouettes, and corridors with branches; corridors are drawn afresh every time.
TEST(ShippedLevelsTest, LaterLevelsShowNewPictures) {
    LevelIndex index = ShippedIndex();
    ASSERT_GE(index.Levels.size(), 300u);
    std::set<std::string> first, later;
    std::map<std::string, int> kinds;
    // This loop needs the catalogue in ascending level order: the first hundred must be recorded
    // before later levels are looked up, and the break ends the scan at the first level above 300.
    for (const auto& e : index.Levels) {
        if (e.Level <= 100) {
            first.insert(e.Family + "/" + e.Subject);
            continue;
        }
        if (e.Level > 300) break;
        if (e.Family != "corridor") {
            EXPECT_FALSE(first.count(e.Family + "/" + e.Subject)) << e.Scene << " repeats a picture of the first hundred";
            // The insert reports false when the picture is already in the set, which exposes a
            // repeat within the later levels.
            EXPECT_TRUE(later.insert(e.Family + "/" + e.Subject).second) << e.Scene << " repeats a picture of levels 101-300";
        }
        // Greek and Cyrillic subjects are counted under their alphabet instead of their family, so
        // "glyph" here means the remaining glyphs.
        ++kinds[e.Subject.rfind("greek_", 0) == 0 ? "greek" : e.Subject.rfind("cyrillic_", 0) == 0 ? "cyrillic" : e.Family];
        const auto& branching = levelgen::ShapeFamilies::BranchingKinds();
        // This count comes on top of the one above, so a branching corridor adds to both
        // "corridor" and "branching".
        if (std::find(branching.begin(), branching.end(), e.Subject) != branching.end()) ++kinds["branching"];
    }
    for (const char* k : {"greek", "cyrillic", "symbol", "silhouette", "glyph", "branching", "corridor"}) {
        // A kind that never occurred is created here with a count of 0 and fails the check.
        EXPECT_GE(kinds[k], 10) << k;
    }
}

// Generates a sample of levels again from the catalogue's own seed and compares them with the
// committed folders. A change that alters the generator's output for a sampled level fails here
// until that level is regenerated and committed.
TEST(ShippedLevelsTest, RegeneratesByteForByte) {
    LevelIndex index = ShippedIndex();
    std::string font = levelgen::GlyphOutline::DefaultFontPath();
    ASSERT_FALSE(font.empty());
    fs::path scratch = Scratch("regen");
    // The last entry follows the catalogue's size, so the newest level is included as the set
    // grows.
    std::vector<int> picks = {1, 2, 3, 5, 9, 20, 57, 101, 150, 213, 264, static_cast<int>(index.Levels.size())};
    std::string only;
    for (int n : picks) only += (only.empty() ? "" : ",") + std::to_string(n);
    std::ostringstream out, err;
    // The seed and count describe the full set, while --only limits the run to the picked numbers.
    ASSERT_EQ(LevelGenTool::Run({"generate", "--seed", std::to_string(index.Seed), "--count", std::to_string(index.Levels.size()),
                                 "--out", scratch.string(), "--only", only, "--font", font},
                                out, err),
              0)
        << err.str();
    for (int n : picks) {
        // Level n is expected at index n - 1, so the catalogue must start at level 1 and have no
        // gaps.
        const std::string& scene = index.Levels[static_cast<size_t>(n - 1)].Scene;
        std::set<std::string> made, shipped;
        for (const auto& f : fs::recursive_directory_iterator(scratch / scene)) {
            if (f.is_regular_file()) made.insert(fs::relative(f.path(), scratch / scene).string());
        }
        for (const auto& f : fs::recursive_directory_iterator(fs::path(kLevels) / scene)) {
            if (f.is_regular_file()) shipped.insert(fs::relative(f.path(), fs::path(kLevels) / scene).string());
        }
        // Comparing the relative paths first catches files that are missing or extra on either
        // side. The loop below visits just the generated ones.
        EXPECT_EQ(made, shipped) << scene;
        for (const std::string& f : made) {
            // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure message.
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
    // The temporary stream closes at the end of this statement, so the index is on disk before the
    // validator reads it.
    std::ofstream(scratch / "levels.json") << small.ToText();
    std::ostringstream ok, err;
    // The untouched copy must pass first, which shows that the later failures come from the damage
    // done below.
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
    // Code 1 means that the command ran and found faults; a usage error gives 2.
    EXPECT_EQ(LevelGenTool::Run({"validate", scratch.string()}, out, err), 1);
    EXPECT_NE(out.str().find("FAIL " + small.Levels[1].Scene + ": hint point 0"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("FAIL " + small.Levels[0].Scene + ": asset pictures/"), std::string::npos) << out.str();
    // Each level has been damaged in a different way, so both must be counted: one fault must not
    // hide the other.
    EXPECT_NE(out.str().find("2 levels, 2 failed"), std::string::npos) << out.str();
}

// The generator is proven past the shipped catalogue: the levels of a run to 1,000 are each sound, and neither
// look like one another nor like a level of the catalogue. A fixed sample of fifty from 301 to 1,000 keeps the
// test short; `generate --count 1000` makes and checks the whole run in a few seconds (README).
TEST(ShippedLevelsTest, ARunToAThousandLevelsHoldsSoundDistinctLevels) {
    LevelIndex index = ShippedIndex();
    ASSERT_GE(index.Levels.size(), 300u);
    // The fixed seed picks the same numbers on each run, and the set drops repeats until fifty
    // different ones are found.
    levelgen::Rng pick(2026);
    std::set<int> sample;
    while (sample.size() < 50) sample.insert(pick.Int(301, 1000));
    std::string only;
    for (int n : sample) only += (only.empty() ? "" : ",") + std::to_string(n);
    fs::path scratch = Scratch("thousand");
    std::ostringstream out, err;
    ASSERT_EQ(LevelGenTool::Run({"generate", "--seed", std::to_string(index.Seed), "--count", "1000", "--out",
                                 scratch.string(), "--only", only, "--font", levelgen::GlyphOutline::DefaultFontPath()},
                                out, err),
              0)
        << err.str();

    // These two lists run in parallel: the number at an index belongs to the level at the same
    // index, so they must be extended together.
    std::vector<levelgen::LevelData> all;
    std::vector<int> numbers;
    for (const auto& e : index.Levels) {
        levelgen::LevelData d;
        std::string error;
        ASSERT_TRUE(levelgen::LevelReader::ReadFile(kLevels + "/" + e.Scene + "/prefab.json", d, error)) << error;
        all.push_back(d);
        numbers.push_back(e.Level);
    }
    // Starting from the shipped names makes a generated level fail if it reuses one of them.
    std::set<std::string> names;
    for (const auto& e : index.Levels) names.insert(e.Scene);
    levelgen::LevelValidator validator;
    // Each entry of the scratch folder is read as a level folder, so a stray file there would fail
    // the test.
    for (const auto& dir : fs::directory_iterator(scratch)) {
        levelgen::LevelData d;
        std::string error;
        ASSERT_TRUE(levelgen::LevelReader::ReadFile((dir.path() / "prefab.json").string(), d, error)) << error;
        // Takes the digits between the first two underscores: "lvl_1000_x" has its next underscore
        // at position 8, so four characters from position 4 give 1000.
        const int number = std::stoi(d.SceneName.substr(4, d.SceneName.find('_', 4) - 4));
        EXPECT_TRUE(sample.count(number)) << d.SceneName;
        const levelgen::LevelReport report = validator.Check(d);
        EXPECT_TRUE(report.Faults.empty()) << d.SceneName << ": " << (report.Faults.empty() ? "" : report.Faults.front());
        EXPECT_TRUE(names.insert(d.SceneName).second) << d.SceneName;
        all.push_back(d);
        numbers.push_back(number);
    }
    // The loop above sees just the folders that exist, so this total is what catches a sampled
    // level that was never written.
    EXPECT_EQ(all.size(), index.Levels.size() + sample.size());
    for (const std::string& f : levelgen::LevelValidator::CheckDistinct(all, numbers)) ADD_FAILURE() << f;
}

// A level copied under another name, as drawn or mirrored, is refused as a look-alike; one with its targets
// moved is not.
TEST(ShippedLevelsTest, ValidateRefusesALevelThatLooksLikeAnother) {
    LevelIndex index = ShippedIndex();
    ASSERT_GE(index.Levels.size(), 150u);
    const levelgen::LevelIndexEntry& source = index.Levels[149];
    std::string error;
    levelgen::LevelData original;
    ASSERT_TRUE(levelgen::LevelReader::ReadFile(kLevels + "/" + source.Scene + "/prefab.json", original, error)) << error;
    // Builds a variant of the original under a new name. Mirroring turns x into the scene width
    // minus x, so 100 in a width of 1000 becomes 900, for region and targets alike. The shift
    // moves the targets down the y axis and leaves the region in place.
    auto copy = [&](bool mirror, double shift) {
        levelgen::LevelData d = original;
        d.SceneName = "lvl_151_copy";
        for (auto& ring : d.Region) {
            for (auto& p : ring) p.x = mirror ? d.SceneWidth - p.x : p.x;
        }
        for (auto& t : d.Targets) t.Centre = {mirror ? d.SceneWidth - t.Centre.x : t.Centre.x, t.Centre.y + shift};
        return d;
    };
    // Index 149 holds level 150, and the copy takes the next number.
    const std::vector<int> numbers = {150, 151};
    EXPECT_EQ(levelgen::LevelValidator::CheckDistinct({original, copy(false, 0)}, numbers).size(), 1u);
    const auto mirrored = levelgen::LevelValidator::CheckDistinct({original, copy(true, 0)}, numbers);
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_NE(mirrored[0].find("(one mirrored)"), std::string::npos) << mirrored[0];
    EXPECT_TRUE(levelgen::LevelValidator::CheckDistinct({original, copy(false, 60)}, numbers).empty());
    // Within the fixed first hundred the same pair is only noted.
    std::vector<std::string> notes;
    // The numbers are passed beside the levels, so the same data can stand in for levels 15 and 63
    // without renaming anything.
    EXPECT_TRUE(levelgen::LevelValidator::CheckDistinct({original, copy(false, 0)}, {15, 63}, &notes).empty());
    EXPECT_EQ(notes.size(), 1u);
}

// The report plots the measures of every level of a folder and writes a PNG (and the same figure as SVG).
TEST(LevelGenToolTest, ReportPlotsTheMeasuresOfEveryLevel) {
    LevelIndex index = ShippedIndex();
    fs::path scratch = Scratch("report");
    LevelIndex small;
    small.Seed = index.Seed;
    for (int i : {0, 1, 2, 3}) {
        small.Levels.push_back(index.Levels[static_cast<size_t>(i)]);
        fs::copy(fs::path(kLevels) / index.Levels[static_cast<size_t>(i)].Scene, scratch / index.Levels[static_cast<size_t>(i)].Scene,
                 fs::copy_options::recursive);
    }
    std::ofstream(scratch / "levels.json") << small.ToText();
    std::ostringstream out, err;
    const fs::path png = scratch / "difficulty.png", svg = scratch / "difficulty.svg";
    ASSERT_EQ(LevelGenTool::Run({"report", scratch.string(), "--out", png.string(), "--svg", svg.string()}, out, err), 0)
        << err.str();
    // The spaces are part of the expected table row, so a change to the column widths also fails
    // here.
    EXPECT_NE(out.str().find("   1-4   "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("4 levels plotted to " + png.string()), std::string::npos) << out.str();
    const std::string pngBytes = ReadAll(png);
    ASSERT_GT(pngBytes.size(), 8u);
    // A PNG file starts with one non-ASCII byte followed by these three letters.
    EXPECT_EQ(pngBytes.substr(1, 3), "PNG");
    const std::string svgText = ReadAll(svg);
    EXPECT_EQ(svgText.rfind("<svg ", 0), 0u);
    for (const char* panel : {"Difficulty", "Targets", "Detour ratio", "Bends", "Narrowest passage"}) {
        EXPECT_NE(svgText.find(panel), std::string::npos) << panel;
    }
}

TEST(LevelGenToolTest, BadCommandLinesAreUsageErrors) {
    // The cases cover a missing or unknown command, missing or malformed option values, unknown
    // options and paths that do not exist. The output folder "x" is relative, so a generate line
    // that was wrongly accepted could write into the working directory.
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
        {"report"},
        {"report", "/no/such/folder"},
        {"report", kLevels, "--out"},
    };
    for (const auto& args : cases) {
        std::ostringstream out, err;
        // Code 2 separates a bad command line from a validation that found faults, and the reason
        // must appear on the error stream.
        EXPECT_EQ(LevelGenTool::Run(args, out, err), 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_FALSE(err.str().empty());
    }
}

}  // namespace
