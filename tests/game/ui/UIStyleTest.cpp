/*
 * Checks how pictures and fonts are loaded from the current data path and cached: per package
 * folder, again after a failure, and afresh after an engine reset. Every test works in a temporary
 * folder tree, where the size of a small SVG tells which package a picture came from. The data
 * path is global state, so it is set before a picture is asked for, and the engine is reset around
 * each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "ui/UIStyle.h"

namespace fs = std::filesystem;
using brenlow::ui::UIStyle;

namespace {

// Two packages of their own next to the repository's, each with one picture "icons/dot" of its own size.
class UIStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineModules::ResetAll();
        engine::Log::SetConsoleEnabled(false);
        // The process id and the test name keep test processes running at the same time, and tests
        // within one process, out of each other's folders.
        mRoot = fs::temp_directory_path() / ("quarrow_uistyle_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mRoot);
        WriteDot("a", 10, 20);
        WriteDot("b", 30, 40);
        // This package exists but holds no files, so loads from it fail at first.
        fs::create_directories(mRoot / "empty/assets");
    }
    void TearDown() override {
        engine::EngineModules::ResetAll();
        fs::remove_all(mRoot);
    }

    void WriteDot(const std::string& package, int w, int h) {
        const fs::path file = mRoot / package / "assets/ui/icons/dot.svg";
        fs::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before anything reads it.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                            << "\"><rect width=\"" << w << "\" height=\"" << h << "\"/></svg>";
    }
    void Use(const std::string& package) { engine::Application::SetDataPath((mRoot / package).string()); }

    fs::path mRoot;
};

TEST_F(UIStyleTest, EachPackageFolderGetsItsOwnPicturesLoadedOnce) {
    Use("a");
    const auto a = UIStyle::Picture("icons/dot");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Width(), 10);
    Use("b");
    const auto b = UIStyle::Picture("icons/dot");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 30) << "another package's picture under the same name";
    Use("a");
    // Comparing the pointers shows that loading from b did not push out or replace the entry of a;
    // an equal width alone would not tell a cached picture from a reloaded one.
    EXPECT_EQ(UIStyle::Picture("icons/dot"), a) << "loaded once per package";
    EXPECT_NE(UIStyle::SlicedPicture("icons/dot", {2, 2, 2, 2}), a) << "a border is a picture of its own";
}

TEST_F(UIStyleTest, AFailedLoadIsTriedAgainOnceTheFileIsThere) {
    engine::Application::SetDataPath((mRoot / "empty").string());
    EXPECT_EQ(UIStyle::Picture("icons/dot"), nullptr);
    EXPECT_EQ(UIStyle::BodyFont(), nullptr);
    // The file appears under the same data path with no reset in between, so a remembered failure
    // would still give null here.
    WriteDot("empty", 5, 6);
    const auto dot = UIStyle::Picture("icons/dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Height(), 6);

    // The repository's package after an empty one: its fonts, not the failure.
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    const auto font = UIStyle::BodyFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fs::path(font->Path()).filename(), "DejaVuSans.ttf");
    EXPECT_NE(UIStyle::Picture("icons/gear"), nullptr);
}

TEST_F(UIStyleTest, TheEngineResetDropsTheCache) {
    Use("a");
    const auto before = UIStyle::Picture("icons/dot");
    ASSERT_NE(before, nullptr);
    engine::EngineModules::ResetAll();
    // The package is chosen again after the reset, so the second load reads the same file and a
    // different pointer means that the cached picture was dropped.
    Use("a");
    const auto after = UIStyle::Picture("icons/dot");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
}

TEST_F(UIStyleTest, ANameThatWouldLeaveThePackageIsRefused) {
    Use("a");
    EXPECT_EQ(UIStyle::Picture("../b/assets/ui/icons/dot"), nullptr);
    EXPECT_EQ(UIStyle::Picture("/etc/hostname"), nullptr);
}

}  // namespace
