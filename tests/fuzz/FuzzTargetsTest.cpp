// Every fuzz target replays its seeds (the shipped files fuzz/targets.txt names) and every input that
// once broke it (fuzz/regressions/<name>/), in this build with its sanitizers: an input found by the
// fuzzer stays a test case after its fault is mended.
#include <gtest/gtest.h>

#include <glob.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

// Parses the target list into names, length limits and seed patterns, then uses it twice: compared
// position by position with the targets built into the program, and as the source of files whose
// bytes each target is run on. Patterns and regression directories are resolved under
// QUARROW_SOURCE_DIR, so the working directory doesn't matter. A target is set up once before all
// its inputs, which then run one after another in this process.
struct Listed {
    std::string name;
    std::size_t maxLen = 0;
    std::vector<std::string> globs;
};

std::vector<Listed> ReadTargetsFile() {
    std::ifstream in(std::string(QUARROW_SOURCE_DIR) + "/fuzz/targets.txt");
    std::vector<Listed> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Listed t;
        words >> t.name >> t.maxLen;
        for (std::string g; words >> g;) t.globs.push_back(g);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<std::string> Expand(const std::string& pattern) {
    std::vector<std::string> files;
    // Zeroed because globfree runs even when glob fails; a pattern without matches then simply
    // gives an empty list.
    glob_t g{};
    if (::glob((std::string(QUARROW_SOURCE_DIR) + "/" + pattern).c_str(), 0, nullptr, &g) == 0) {
        for (std::size_t i = 0; i < g.gl_pathc; ++i)
            if (fs::is_regular_file(g.gl_pathv[i])) files.emplace_back(g.gl_pathv[i]);
    }
    globfree(&g);
    return files;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FuzzTargetsTest : public ::testing::Test {
protected:
    // The console switch is static, so a target that turned it off would otherwise silence later
    // tests.
    void TearDown() override { engine::Log::SetConsoleEnabled(true); }
};

TEST_F(FuzzTargetsTest, TheListAndTheProgramsAgree) {
    const auto listed = ReadTargetsFile();
    const auto& targets = quarrow::fuzz::AllTargets();
    // Must stop here on a mismatch: the loop indexes both lists with the same i.
    ASSERT_EQ(listed.size(), targets.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].name, targets[i].Name);
        EXPECT_GT(listed[i].maxLen, 0u) << listed[i].name;
        EXPECT_FALSE(listed[i].globs.empty()) << listed[i].name << " has no seeds";
    }
    EXPECT_GE(targets.size(), 12u);
}

TEST_F(FuzzTargetsTest, EveryTargetTakesItsSeedsAndEveryInputThatOnceBrokeIt) {
    for (const Listed& t : ReadTargetsFile()) {
        SCOPED_TRACE(t.name);
        const auto* target = quarrow::fuzz::FindTarget(t.name);
        ASSERT_NE(target, nullptr);
        target->Setup();
        std::vector<std::string> inputs;
        for (const std::string& g : t.globs) {
            const auto files = Expand(g);
            inputs.insert(inputs.end(), files.begin(), files.end());
        }
        EXPECT_FALSE(inputs.empty()) << "no seed file matches " << t.globs.front();
        const fs::path regressions = fs::path(QUARROW_SOURCE_DIR) / "fuzz/regressions" / t.name;
        // Regressions are optional, and directory_iterator would throw on a missing directory.
        if (fs::is_directory(regressions)) {
            for (const auto& entry : fs::directory_iterator(regressions))
                if (entry.is_regular_file()) inputs.push_back(entry.path().string());
        }
        for (const std::string& file : inputs) {
            SCOPED_TRACE(file);
            const std::string bytes = ReadBytes(file);
            // The explicit size keeps embedded zero bytes; an empty file still passes a non-null
            // pointer, with size 0.
            EXPECT_EQ(target->Run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        }
    }
}

}  // namespace
