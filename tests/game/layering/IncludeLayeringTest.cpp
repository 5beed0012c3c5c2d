// The layers of the tree, checked on the include lines of every source file: a layer includes only
// what it stands on. It sits with the game's tests because the game is the one program that sees every
// layer; the rules cover the engine and the SDK stand-ins as well.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// One include line of one file.
struct Include {
    std::string file;    // repository-relative, with '/'
    int line = 0;
    bool quoted = false;  // "..." rather than <...>
    std::string target;
};

/// One rule over the files below some folders.
struct Rule {
    enum class Kind {
        QuotedOnlyFrom,  // every "..." include starts with one of `prefixes`
        SystemNotFrom,   // no <...> include starts with one of `prefixes`
        DetailStaysHome  // an engine/<area>/detail/ header is included only by engine/<area>/ and tests/engine/<area>/
    };
    std::string name;
    std::vector<std::string> dirs;        // the files the rule covers
    std::vector<std::string> exceptDirs;  // folders below `dirs` it leaves alone
    Kind kind = Kind::QuotedOnlyFrom;
    std::vector<std::string> prefixes;
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return StartsWith(s, p); });
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inl";
}

/// Every include line of the sources below `root`, skipping build folders.
std::vector<Include> ScanIncludes(const fs::path& root) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name == ".git" || name == "node_modules")) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsSource(it->path())) continue;
        const std::string rel = fs::relative(it->path(), root).generic_string();
        std::ifstream in(it->path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch m;
            if (std::regex_search(text, m, includeLine)) out.push_back({rel, number, m[1] == "\"", m[2]});
        }
    }
    return out;
}

/// The files a rule covers, among those that include anything.
bool Covers(const Rule& rule, const std::string& file) {
    return StartsWithAny(file, rule.dirs) && !StartsWithAny(file, rule.exceptDirs);
}

/// "engine/<area>/" for a path below engine/ (or tests/engine/), "" otherwise.
std::string EngineArea(const std::string& path, const std::string& base) {
    if (!StartsWith(path, base)) return "";
    const std::size_t slash = path.find('/', base.size());
    return slash == std::string::npos ? "" : path.substr(base.size(), slash - base.size());
}

bool Violates(const Rule& rule, const Include& inc) {
    switch (rule.kind) {
        case Rule::Kind::QuotedOnlyFrom:
            return inc.quoted && !StartsWithAny(inc.target, rule.prefixes);
        case Rule::Kind::SystemNotFrom:
            return !inc.quoted && StartsWithAny(inc.target, rule.prefixes);
        case Rule::Kind::DetailStaysHome: {
            static const std::regex detail(R"(^engine/([^/]+)/detail/)");
            std::smatch m;
            if (!inc.quoted || !std::regex_search(inc.target, m, detail)) return false;
            const std::string area = m[1];
            return EngineArea(inc.file, "engine/") != area && EngineArea(inc.file, "tests/engine/") != area;
        }
    }
    return false;
}

/// What a check found: each break as "file:line: rule: target", and how many files each rule looked at.
struct Findings {
    std::vector<std::string> breaks;
    std::map<std::string, int> filesSeen;
};

Findings Check(const std::vector<Include>& includes, const std::vector<Rule>& rules) {
    Findings f;
    std::map<std::string, std::vector<std::string>> seen;
    for (const Rule& rule : rules) f.filesSeen[rule.name] = 0;
    for (const Include& inc : includes) {
        for (const Rule& rule : rules) {
            if (!Covers(rule, inc.file)) continue;
            auto& files = seen[rule.name];
            if (std::find(files.begin(), files.end(), inc.file) == files.end()) {
                files.push_back(inc.file);
                ++f.filesSeen[rule.name];
            }
            if (Violates(rule, inc))
                f.breaks.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + rule.name + ": " + inc.target);
        }
    }
    return f;
}

/// The layering of this repository. A new rule is a row here.
const std::vector<Rule>& Layers() {
    using K = Rule::Kind;
    static const std::vector<Rule> rules = {
        {"the game state stands only on the engine and the SDK stand-ins", {"src/game/state/"}, {},
         K::QuotedOnlyFrom, {"game/state/", "engine/", "sdk/"}},
        {"routines stand below the engine's objects and frame loop", {"engine/routines/"}, {},
         K::QuotedOnlyFrom, {"engine/routines/", "engine/log/", "engine/time/"}},
        {"the engine knows nothing of the game or the SDK stand-ins", {"engine/"}, {}, K::QuotedOnlyFrom,
         {"engine/"}},
        {"the SDK stand-ins know only the engine", {"sdk/"}, {}, K::QuotedOnlyFrom, {"engine/", "sdk/"}},
        {"an engine area's detail headers are its own",
         {"engine/", "sdk/", "src/", "app/", "tools/", "bench/", "content/", "tests/"}, {}, K::DetailStaysHome, {}},
        {"only the engine's backends touch SDL", {"engine/"}, {"engine/backends/"}, K::SystemNotFrom, {"SDL"}},
        {"the game never includes SDL, libcurl or SQLite", {"src/"}, {}, K::SystemNotFrom,
         {"SDL", "curl/", "sqlite3"}},
    };
    return rules;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(IncludeLayeringTest, EveryLayerIncludesOnlyWhatItStandsOn) {
    const Findings f = Check(ScanIncludes(QUARROW_SOURCE_DIR), Layers());
    EXPECT_TRUE(f.breaks.empty()) << Joined(f.breaks);
    // A rule whose folders hold nothing would pass whatever the tree does.
    for (const auto& [rule, files] : f.filesSeen) EXPECT_GT(files, 0) << rule;
}

// The check itself: a small tree with one break of every rule beside lines each rule allows.
TEST(IncludeLayeringTest, EachRuleCatchesItsBreak) {
    const fs::path root = fs::temp_directory_path() / ("quarrow_layering_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&root](const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    };
    write("src/game/state/Level.cpp",
          "#include \"game/state/Level.h\"\n#include <vector>\n#include \"engine/log/Log.h\"\n"
          "#include \"sdk/locale/PlatformBridge.h\"\n// #include \"ui/UIManager.h\"\n"
          "  #  include \"analytics/gameevents/GameEventsAnalyticsManager.h\"\n");
    write("engine/routines/Scheduler.cpp",
          "#include \"engine/routines/detail/Record.h\"\n#include \"engine/time/Time.h\"\n"
          "#include \"engine/core/GameObject.h\"\n");
    write("engine/core/Behaviour.h", "#include \"engine/routines/Routine.h\"\n#include \"game/state/Level.h\"\n");
    write("sdk/appmetrica/Outbox.cpp", "#include \"engine/io/Files.h\"\n#include \"ui/UIManager.h\"\n");
    write("engine/tween/Tweens.cpp", "#include \"engine/tween/detail/TweenManager.h\"\n");
    write("tests/engine/tween/TweenManagerTest.cpp", "#include \"engine/tween/detail/TweenManager.h\"\n");
    write("engine/ui/Canvas.cpp", "#include \"engine/tween/detail/TweenManager.h\"\n#include <SDL2/SDL.h>\n");
    write("engine/backends/sdl/Window.cpp", "#include <SDL2/SDL.h>\n");
    write("src/ads/Banner.cpp", "#include <sqlite3.h>\n#include <string>\n#include \"engine/net/detail/Poll.h\"\n");

    const Findings f = Check(ScanIncludes(root), Layers());
    std::vector<std::string> breaks = f.breaks;
    std::sort(breaks.begin(), breaks.end());
    const std::vector<std::string> expected = {
        "engine/core/Behaviour.h:2: the engine knows nothing of the game or the SDK stand-ins: game/state/Level.h",
        "engine/routines/Scheduler.cpp:3: routines stand below the engine's objects and frame loop: engine/core/GameObject.h",
        "engine/ui/Canvas.cpp:1: an engine area's detail headers are its own: engine/tween/detail/TweenManager.h",
        "engine/ui/Canvas.cpp:2: only the engine's backends touch SDL: SDL2/SDL.h",
        "sdk/appmetrica/Outbox.cpp:2: the SDK stand-ins know only the engine: ui/UIManager.h",
        "src/ads/Banner.cpp:1: the game never includes SDL, libcurl or SQLite: sqlite3.h",
        "src/ads/Banner.cpp:3: an engine area's detail headers are its own: engine/net/detail/Poll.h",
        "src/game/state/Level.cpp:6: the game state stands only on the engine and the SDK stand-ins: "
        "analytics/gameevents/GameEventsAnalyticsManager.h",
    };
    EXPECT_EQ(breaks, expected) << Joined(breaks);
    fs::remove_all(root);
}

}  // namespace
