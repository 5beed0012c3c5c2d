/*
 * Checks how FileUtils builds paths and addresses for web, installed and downloaded content, and
 * which names it accepts. The fixture gives the process its own temporary tree, with an install
 * half and a persistent half, and points Application at both, so expected strings are built from
 * the same roots the code reads. Those roots, the web path and the build settings are global
 * state, so they are put back after the test. The cases then cover string forms, folder creation,
 * the source of the web path, name checks and file lookup.
 */
#include "services/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "game/state/BuildSettings.h"

namespace brenlow::services {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The process id keeps test programs running at the same time out of each other's tree. An
        // id can be reused, so leftovers under the same name are removed before the folders are
        // made.
        mRoot = fs::temp_directory_path() / ("quarrow_fileutils_" + std::to_string(::getpid()));
        fs::remove_all(mRoot);
        // Only the install half is created here. The persistent half stays absent, so a test that
        // finds the download folder knows it was made during the test.
        fs::create_directories(mRoot / "install/assets");
        engine::Application::SetDataPath((mRoot / "install").string());
        engine::Application::SetPersistentDataPath((mRoot / "persistent").string());
        // Kept so that a test may replace the global settings and TearDown can restore them.
        mSavedSettings = game::BuildSettings::Current();
    }
    void TearDown() override {
        FileUtils::ResetWebPath();
        game::BuildSettings::Set(mSavedSettings);
        engine::Application::SetPersistentDataPath("");
        engine::Application::SetDataPath("");
        fs::remove_all(mRoot);
        engine::Log::SetConsoleEnabled(true);
    }
    std::string D() const { return (mRoot / "install").string(); }
    std::string P() const { return (mRoot / "persistent").string(); }

    fs::path mRoot;
    game::BuildSettings mSavedSettings;
};

TEST_F(FileUtilsTest, EveryPathForm) {
    FileUtils::SetWebPath("https://content.example.org/quarrow");
    EXPECT_EQ(FileUtils::GetWebStreamingAssetsPath(), "https://content.example.org/quarrow/StreamingAssets/");
    EXPECT_EQ(FileUtils::GetWebPathBundles(), "https://content.example.org/quarrow/StreamingAssets/Android/bundles/");
    // In a jar address the "!/" divides the archive from the entry inside it. Only the string is
    // compared, so D() can be a plain directory here.
    EXPECT_EQ(FileUtils::GetLocalPathBundles(), "jar:file://" + D() + "!/assets/bundles/");
    EXPECT_EQ(FileUtils::GetDLCPath(true), P() + "/brenlow_tavelin_dlc/");
    EXPECT_EQ(FileUtils::GetDLCPath(false), "file://" + P() + "/brenlow_tavelin_dlc/");
    EXPECT_EQ(FileUtils::GetDLCPath(), "file://" + FileUtils::GetDLCPath(true));
    EXPECT_EQ(FileUtils::GetDLCPathBundles(), "file://" + P() + "/brenlow_tavelin_dlc/bundles/");
    EXPECT_EQ(FileUtils::GetWebSceneBundleURL("Lvl_020_Owl"),
              "https://content.example.org/quarrow/StreamingAssets/Android/bundles/scenes/Lvl_020_Owl");
    EXPECT_EQ(FileUtils::GetDLCSceneBundleFile("Lvl_020_Owl"), P() + "/brenlow_tavelin_dlc/bundles/scenes/Lvl_020_Owl");
    // The bundle name is lower-cased, while the web address and the download file above keep the
    // caller's spelling.
    EXPECT_EQ(FileUtils::SceneBundleName("Lvl_020_Owl"), "scenes/lvl_020_owl");
}

TEST_F(FileUtilsTest, DownloadFolderIsMadeAgainOnEveryRequest) {
    const fs::path folder = mRoot / "persistent/brenlow_tavelin_dlc";
    FileUtils::GetDLCPath();
    EXPECT_TRUE(fs::is_directory(folder));
    // The folder is deleted between calls, so code that created it once and remembered doing so
    // would fail here.
    fs::remove_all(folder);
    FileUtils::GetDLCPath(true);
    EXPECT_TRUE(fs::is_directory(folder));
    fs::remove_all(folder);
    FileUtils::GetDLCPathBundles();
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(FileUtilsTest, WebPathFromSetterOrBuildSettings) {
    game::BuildSettings settings = mSavedSettings;
    settings.webpath = "file://{DATA}/server";
    game::BuildSettings::Set(settings);
    EXPECT_EQ(FileUtils::WebPath(), "file://" + D() + "/server");
    // The setter wins over the build settings. {DATA} is replaced by the data path and the
    // trailing slash is dropped, so joining "/StreamingAssets" later gives a single slash.
    FileUtils::SetWebPath("file://{DATA}/other/");
    EXPECT_EQ(FileUtils::WebPath(), "file://" + D() + "/other");
    FileUtils::ResetWebPath();
    // After the reset the value from BuildSettings applies again.
    EXPECT_EQ(FileUtils::GetWebPathBundles(), "file://" + D() + "/server/StreamingAssets/Android/bundles/");
}

TEST_F(FileUtilsTest, SceneNamesThatCouldLeaveTheirFolderAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Letters, digits, underscores and hyphens pass. Empty names, dots, both kinds of slash,
    // spaces, line breaks and non-ASCII bytes do not.
    const Case cases[] = {
        {"lvl_001_ball", true}, {"Lvl-20_Owl", true}, {"", false},          {"..", false},
        {"../x", false},        {"a/b", false},       {"a\\b", false},      {"a b", false},
        {"a.manifest", false},  {"/etc", false},      {"lvl\n1", false},    {"caf\xC3\xA9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::IsSafeFileName(c.name), c.safe) << c.name;
        // The builders signal a refused name with an empty string, so callers have to test for
        // that before using the result.
        EXPECT_EQ(FileUtils::GetWebSceneBundleURL(c.name).empty(), !c.safe) << c.name;
        EXPECT_EQ(FileUtils::GetDLCSceneBundleFile(c.name).empty(), !c.safe) << c.name;
        EXPECT_EQ(FileUtils::SceneBundleName(c.name).empty(), !c.safe) << c.name;
    }
    // The characters are all allowed ones, so length alone causes this refusal.
    EXPECT_FALSE(FileUtils::IsSafeFileName(std::string(129, 'a')));
    // A relative path may contain slashes, but its parts must be acceptable names: "..", an empty
    // middle part and an empty last part are refused.
    EXPECT_TRUE(FileUtils::IsSafeRelativePath("scenes/lvl_001_ball"));
    EXPECT_FALSE(FileUtils::IsSafeRelativePath("scenes/../../secret"));
    EXPECT_FALSE(FileUtils::IsSafeRelativePath("scenes//x"));
    EXPECT_FALSE(FileUtils::IsSafeRelativePath("scenes/"));
}

TEST_F(FileUtilsTest, FindsAFileIgnoringCaseOnlyInsideItsFolder) {
    const fs::path folder = mRoot / "persistent/f";
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "Lvl_020_Owl") << "x";
    std::ofstream(folder / "sub/lvl_021") << "x";
    // The result is the spelling on disk, not the one asked for, which matters on a case-sensitive
    // file system.
    EXPECT_EQ(FileUtils::FindFileIgnoringCase(folder.string(), "lvl_020_owl"), "Lvl_020_Owl");
    EXPECT_EQ(FileUtils::FindFileIgnoringCase(folder.string(), "Lvl_020_Owl"), "Lvl_020_Owl");
    // Files in subfolders, directories and a missing folder all give an empty string, not an
    // error.
    EXPECT_EQ(FileUtils::FindFileIgnoringCase(folder.string(), "lvl_021"), "");
    EXPECT_EQ(FileUtils::FindFileIgnoringCase(folder.string(), "sub"), "");
    EXPECT_EQ(FileUtils::FindFileIgnoringCase((mRoot / "missing").string(), "x"), "");
}

}  // namespace
}  // namespace brenlow::services
