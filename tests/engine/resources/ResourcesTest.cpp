/*
 * Checks how a path relative to the package becomes a file under the assets folder, and which
 * paths are refused. The fixture builds a throwaway directory tree for each test, points
 * Application at it and collects the Error messages sent to Log, so a test can check both the
 * returned value and what was logged. The data path, console switch and listener outlive a
 * fixture, so TearDown has to reset them.
 */
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six trailing X characters in place, so it needs a writable
        // buffer, and the name it leaves there becomes root.
        std::string pattern = (fs::temp_directory_path() / "quarrow-res-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Write("assets/platforms/android/GameConfig.json", R"({"MaxLoopLevel":400})");
        Write("assets/loca/lang_ids.txt", "ids");
        Write("assets/both.json", "json wins");
        Write("assets/both.txt", "txt loses");
        Write("assets/bom.json", "\xEF\xBB\xBF{}");
        Write("assets/empty.txt", "");
        Write("assets/foo..bar.json", "dots in a name");
        Write("assets/level.prefab", "prefab");
        // This file and x.json really exist beside assets, so "../secret" and "../x" have to fail
        // by being refused, not because nothing is there.
        Write("secret.json", "outside the package");
        Write("x.json", "outside the package");
        fs::create_directories(root / "assets/folder.json");
        Application::SetDataPath(root.string());
        Log::SetConsoleEnabled(false);
        // The listener captures this and writes to errors, so it has to be removed before the
        // fixture is destroyed.
        mId = Log::AddListener([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    void TearDown() override {
        Log::RemoveListener(mId);
        Log::SetConsoleEnabled(true);
        Application::SetDataPath("");
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    fs::path root;
    std::vector<std::string> errors;

private:
    std::uint64_t mId = 0;
};

TEST_F(ResourcesTest, PathsWithoutExtensionMapToJsonOrText) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"platforms/android/GameConfig", R"({"MaxLoopLevel":400})"},
        {"loca/lang_ids", "ids"},
        {"both", "json wins"},
        {"bom", "{}"},
        {"empty", ""},
        {"foo..bar", "dots in a name"},
        {"./loca/lang_ids", "ids"},
        {"platforms/android/Missing", std::nullopt},
        {"platforms/android/GameConfig.json", std::nullopt},  // the extension is not part of the name
        {"folder", std::nullopt},
        {"level", std::nullopt},  // not a text extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        errors.clear();
        EXPECT_EQ(Resources::LoadText(c.path), c.text);
        // A miss logs one error and a hit logs none. An empty file is a hit: its text is an empty
        // string, not nullopt.
        EXPECT_EQ(errors.size(), c.text ? 0u : 1u);
        EXPECT_EQ(Resources::Exists(c.path), c.text.has_value());
    }
}

TEST_F(ResourcesTest, PathsLeavingThePackageAreRefused) {
    // The length 15 counts 13 characters, the NUL and the x. Without it the string would end at
    // the NUL and name the valid loca/lang_ids.
    const std::string withNul("loca/lang_ids\0x", 15);
    const std::string cases[] = {
        "../x", "../secret", "loca/../../x", "..", "a/..", "/etc/passwd", root.string() + "/x", "", withNul,
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        errors.clear();
        EXPECT_FALSE(Resources::IsSafePath(path));
        EXPECT_FALSE(Resources::LoadText(path).has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find('\0'), std::string::npos);
        EXPECT_FALSE(Resources::Exists(path));
    }
}

TEST_F(ResourcesTest, ResolvePathTakesOtherExtensionsForOtherLoaders) {
    const auto prefab = Resources::ResolvePath("level", {".prefab", ".json"});
    ASSERT_TRUE(prefab.has_value());
    EXPECT_EQ(*prefab, root / "assets/level.prefab");
    // A miss here returns nullopt and logs nothing, unlike LoadText, as the empty errors list
    // below confirms.
    EXPECT_FALSE(Resources::ResolvePath("level", {".json"}).has_value());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Resources::AssetsFolder(), root / "assets");
}

}  // namespace
}  // namespace engine
