// The built game past the first hundred levels, and the autoplay bot playing like a person for the play
// report: each installation in a folder of its own, its content from a loopback server or the repository's
// content folder, observed through what it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "support/ChildProcess.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;
using nlohmann::json;
using quarrow::test::TestHttpServer;

namespace {

constexpr const char* kClock = "2026-12-23T10:00:00Z";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Outcome = quarrow::test::ChildProcess::Outcome;

std::string Describe(const Outcome& o) { return "exit " + std::to_string(o.status) + "\nstdout:\n" + o.out + "\nstderr:\n" + o.err; }

// Runs a program from the repository's root with its output in files below `dir`; kills it after `limitSeconds`.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir, int limitSeconds) {
    // The game finds its assets/ folder from the working folder.
    return quarrow::test::ChildProcess::Run(args, QUARROW_SOURCE_DIR, dir / "stdout.txt", dir / "stderr.txt",
                                            limitSeconds);
}

// One installation in a temporary folder; content from a loopback server over the repository's content folder,
// or (server off) from that folder through file://.
class Install {
public:
    explicit Install(bool overHttp) : mServer(std::string(QUARROW_SOURCE_DIR) + "/server") {
        std::string pattern = (fs::temp_directory_path() / "quarrow-later-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mRoot = pattern;
        fs::create_directories(DataDir());
        mServer.SetContent("/probe", "ok");
        mServer.Start();
        const std::string webpath = overHttp ? mServer.Url("") : std::string("file://") + QUARROW_SOURCE_DIR + "/server";
        std::ofstream(mRoot / "settings.json") << json{{"webpath", webpath}, {"echoServer", mServer.Url("/probe")}}.dump();
    }
    ~Install() {
        mServer.Stop();
        std::error_code ignored;
        if (!mRoot.empty()) fs::remove_all(mRoot, ignored);
    }
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

    bool Ready() const { return !mRoot.empty() && mServer.Port() > 0; }
    const TestHttpServer& Server() const { return mServer; }
    fs::path DataDir() const { return mRoot / "data"; }
    fs::path Downloads() const { return DataDir() / "brenlow_tavelin_dlc/bundles/scenes"; }

    // A player who has played up to `level`: the saved level, and that level's scene already downloaded.
    bool ResumeAt(int level, const std::string& scene) const {
        if (!engine::PlayerPrefs::Open((DataDir() / "prefs.sqlite").string())) return false;
        engine::PlayerPrefs::SetInt("bernlow_quarrow_level", level);
        const bool saved = engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
        fs::create_directories(Downloads());
        const fs::path from = fs::path(QUARROW_SOURCE_DIR) / "server/StreamingAssets/Android/bundles/scenes" / scene;
        std::error_code ec;
        fs::copy_file(from, Downloads() / scene, ec);
        fs::copy_file(from.string() + ".manifest", Downloads() / (scene + ".manifest"), ec);
        return saved && !ec;
    }

    Outcome Run(const std::vector<std::string>& extra, const std::string& seed = "7", int limitSeconds = 280) const {
        std::vector<std::string> args{QUARROW_EXE, "--headless", "--data-dir", DataDir().string(), "--out",
                                      (mRoot / "out").string(), "--settings", (mRoot / "settings.json").string(),
                                      "--clock", kClock, "--seed", seed};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, mRoot, limitSeconds);
    }
    std::string Log() const { return ReadText(mRoot / "out/log.txt"); }
    std::string Events() const { return ReadText(mRoot / "out/events.jsonl"); }
    json State() const { return json::parse(ReadText(mRoot / "out/state.json"), nullptr, false); }

private:
    fs::path mRoot;
    TestHttpServer mServer;
};

// A player at level 100 plays on to 130 with every scene coming over HTTP from the loopback server: the
// look-ahead queue has each next scene on disk before it is needed, so the need-load popup never shows.
TEST(LaterLevels, AutoplayOfLevels101To130OverLoopbackNeverShowsTheNeedLoadPopup) {
    Install game(true);
    ASSERT_TRUE(game.Ready());
    ASSERT_TRUE(game.ResumeAt(100, "lvl_100_lighthouse"));
    const Outcome o = game.Run({"--autoplay", "31"});
    ASSERT_EQ(o.status, 0) << Describe(o);
    for (int level = 100; level <= 130; ++level) {
        EXPECT_TRUE(std::regex_search(o.out, std::regex("(^|\n)level " + std::to_string(level) + " \"lvl_" + std::to_string(level) +
                                                        "_[a-z0-9_]+\" solved in ")))
            << "level " << level << "\n" << o.out;
    }
    EXPECT_NE(o.out.find("autoplay: 31 of 31 levels solved"), std::string::npos) << o.out;
    const std::string log = game.Log();
    EXPECT_EQ(log.find("needs its scene downloaded"), std::string::npos) << "the need-load popup was shown";
    EXPECT_EQ(game.Events().find("check_internet_popup"), std::string::npos);
    int fetched = 0;
    for (const auto& e : fs::directory_iterator(game.Downloads())) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".manifest")) continue;
        const int level = std::stoi(name.substr(4, 3));
        if (level >= 101 && level <= 130) {
            EXPECT_GT(game.Server().RequestCount("/StreamingAssets/Android/bundles/scenes/" + name), 0) << name;
            ++fetched;
        }
    }
    EXPECT_GE(fetched, 1) << "the download folder keeps the scenes ahead of the player";
    EXPECT_EQ(game.State()["level"], 131);
}

// Line by line what the bot printed about each level (the summary's wall time left out).
std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

// With a skill the bot makes mistakes that repeat from its seed and differ from one seed to the next, and the
// play report reads the outboxes of several such installations into one page.
TEST(LaterLevels, ASkilledBotRepeatsFromItsSeedAndFeedsThePlayReport) {
    std::vector<std::unique_ptr<Install>> installs;
    std::vector<Outcome> runs;
    for (const char* seed : {"1", "2", "3"}) {
        installs.push_back(std::make_unique<Install>(false));
        ASSERT_TRUE(installs.back()->Ready());
        runs.push_back(installs.back()->Run({"--autoplay", "12", "--autoplay-skill", "0.4"}, seed));
        ASSERT_EQ(runs.back().status, 0) << Describe(runs.back());
    }
    int wrong = 0;
    for (const Outcome& o : runs) {
        const std::vector<std::string> lines = LevelLines(o.out);
        ASSERT_FALSE(lines.empty()) << o.out;
        for (const std::string& l : lines) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(l, m, std::regex("level [0-9]+ \"[a-z0-9_]+\" (solved in [0-9.]+ s|given up after), ([0-9]+) wrong, [0-9]+ hints")))
                << l;
            wrong += std::stoi(m[2]);
        }
        EXPECT_TRUE(std::regex_search(o.out, std::regex("autoplay: [0-9]+ of 12 levels solved, [0-9]+ wrong, [0-9]+ hints, .* s wall")))
            << o.out;
    }
    EXPECT_GT(wrong, 0) << "a skill of 0.4 misses";
    EXPECT_NE(LevelLines(runs[0].out), LevelLines(runs[1].out)) << "another seed, other mistakes";

    Install again(false);
    ASSERT_TRUE(again.Ready());
    const Outcome repeat = again.Run({"--autoplay", "12", "--autoplay-skill", "0.4"}, "1");
    ASSERT_EQ(repeat.status, 0) << Describe(repeat);
    EXPECT_EQ(LevelLines(repeat.out), LevelLines(runs[0].out)) << "the same seed, the same mistakes";

    const fs::path page = installs[0]->DataDir().parent_path() / "report.html";
    std::vector<std::string> args{QUARROW_REPORT_EXE, "--out", page.string()};
    for (const auto& i : installs) args.push_back(i->DataDir().string());
    const Outcome report = RunProgram(args, installs[0]->DataDir().parent_path(), 60);
    ASSERT_EQ(report.status, 0) << Describe(report);
    EXPECT_NE(report.out.find("quarrow-report: 3 installations"), std::string::npos) << report.out;
    const std::string html = ReadText(page);
    EXPECT_NE(html.find("3 installations"), std::string::npos);
    EXPECT_NE(html.find("Players at each level"), std::string::npos);
    EXPECT_NE(html.find("lvl_001_ball"), std::string::npos);
}

}  // namespace
