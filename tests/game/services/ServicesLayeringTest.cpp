// The services stand below the interface: a service reaches a screen, a panel or a button only through
// an interface of its own (INeedLoadPopup, IDownloadProgressView, INetworkBoundButton) that the
// interface side implements and registers. No file under src/services may include a header of src/ui
// or name the game's ui namespace.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The lines of `text` that reach into the interface layer, as "LINE: text" (line comments stripped).
std::vector<std::string> UiReferences(const std::string& text) {
    static const std::regex include(R"(^\s*#\s*include\s*["<]ui/)");
    static const std::regex name(R"((\bui::)|(\bnamespace\s+(brenlow::)?ui\b))");
    std::vector<std::string> found;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = line.substr(0, line.find("//"));
        if (std::regex_search(line, include) || std::regex_search(code, name))
            found.push_back(std::to_string(number) + ": " + line);
    }
    return found;
}

// Every source and header under `root`, with what each reaches into the interface layer.
std::vector<std::string> Violations(const fs::path& root, int& filesSeen) {
    std::vector<std::string> violations;
    filesSeen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inl")) continue;
        ++filesSeen;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        for (const std::string& line : UiReferences(text.str()))
            violations.push_back(fs::relative(entry.path(), root).string() + ":" + line);
    }
    return violations;
}

// The scan itself: what counts as reaching into the interface and what does not.
TEST(ServicesLayeringTest, TheScanFindsEveryWayIntoTheInterfaceLayer) {
    const struct {
        const char* text;
        bool reaches;
    } cases[] = {
        {"#include \"ui/UIManager.h\"", true},
        {"  #  include \"ui/BoosterHintBtn.h\"", true},
        {"#include <ui/PreloaderScreen.h>", true},
        {"namespace brenlow::ui {\nclass BoosterHintBtn;\n}", true},
        {"namespace ui {", true},
        {"static void Register(ui::BoosterHintBtn* button);", true},
        {"#include \"engine/ui/Button.h\"", false},
        {"#include \"services/INetworkBoundButton.h\"", false},
        {"engine::ui_scale = 2;  // ui::Something in a comment", false},
        {"std::string guide = \"build\";", false},
    };
    for (const auto& c : cases) EXPECT_EQ(!UiReferences(c.text).empty(), c.reaches) << c.text;

    // A folder with one offending file among clean ones.
    const fs::path dir = fs::temp_directory_path() / ("quarrow_layering_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "deep");
    std::ofstream(dir / "Clean.cpp") << "#include \"engine/ui/Text.h\"\n";
    std::ofstream(dir / "deep/Bad.h") << "#pragma once\n#include \"ui/NeedLoadLevelScreen.h\"\n";
    std::ofstream(dir / "notes.txt") << "#include \"ui/ignored.h\"\n";
    int seen = 0;
    const std::vector<std::string> found = Violations(dir, seen);
    fs::remove_all(dir);
    EXPECT_EQ(seen, 2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], (fs::path("deep") / "Bad.h").string() + ":2: #include \"ui/NeedLoadLevelScreen.h\"");
}

TEST(ServicesLayeringTest, NoServiceIncludesOrNamesAnInterfaceClass) {
    const fs::path services = fs::path(QUARROW_SOURCE_DIR) / "src/services";
    ASSERT_TRUE(fs::is_directory(services)) << services;
    int seen = 0;
    const std::vector<std::string> found = Violations(services, seen);
    EXPECT_GT(seen, 10) << "the scan found almost no sources under " << services;
    std::string list;
    for (const std::string& v : found) list += "\n  " + v;
    EXPECT_TRUE(found.empty()) << "src/services reaches into src/ui:" << list;
}

}  // namespace
