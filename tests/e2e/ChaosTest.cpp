// The built game against a loopback content server that gets things wrong in every way a real one
// can, then against a healthy one on the same data folder: the player is never stuck, nothing torn or
// foreign is ever kept, and waiting is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;
using nlohmann::json;
using quarrow::test::Fault;
using quarrow::test::FaultTarget;
using quarrow::test::TestHttpServer;

namespace {

constexpr const char* kClock = "2026-12-23T10:00:00Z";
constexpr const char* kContent = "/StreamingAssets/";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using Outcome = quarrow::test::ChildProcess::Outcome;

std::string Describe(const Outcome& o) { return "exit " + std::to_string(o.status) + "\nstdout:\n" + o.out + "\nstderr:\n" + o.err; }

// Runs a program with its output in files below `dir`; kills it after `limitSeconds`.
Outcome RunProgram(const std::vector<std::string>& args, const fs::path& dir, int limitSeconds) {
    // The game finds its assets/ folder from the working folder.
    return quarrow::test::ChildProcess::Run(args, QUARROW_SOURCE_DIR, dir / "stdout.txt", dir / "stderr.txt",
                                            limitSeconds);
}

// One installation played against a content server of its own (serving the repository's content
// folder) whose faults the test sets; the probe answers on the same server.
class Install {
public:
    Install() : mServer(std::string(QUARROW_SOURCE_DIR) + "/server") {
        std::string pattern = (fs::temp_directory_path() / "quarrow-chaos-XXXXXX").string();
        if (::mkdtemp(pattern.data())) mRoot = pattern;
        fs::create_directories(DataDir());
        mServer.SetContent("/probe", "ok");
        mServer.Start();
        UseServer();
    }
    ~Install() {
        mServer.Stop();
        std::error_code ignored;
        if (!mRoot.empty()) fs::remove_all(mRoot, ignored);
    }
    Install(const Install&) = delete;
    Install& operator=(const Install&) = delete;

    bool Ready() const { return !mRoot.empty() && mServer.Port() > 0; }
    TestHttpServer& Server() { return mServer; }
    fs::path DataDir() const { return mRoot / "data"; }
    fs::path Downloads() const { return DataDir() / "brenlow_tavelin_dlc/bundles/scenes"; }

    // Content from the loopback server.
    void UseServer() { WriteSettings(mServer.Url("")); }
    // Content from a folder inside the data folder that holds nothing: every download fails at once.
    void UseEmptyFolder() {
        fs::create_directories(DataDir() / "empty");
        WriteSettings("file://" + (DataDir() / "empty").string());
    }

    Outcome Run(const std::vector<std::string>& extra, int limitSeconds = 240) const {
        std::vector<std::string> args{QUARROW_EXE, "--headless", "--data-dir", DataDir().string(), "--out",
                                      (mRoot / "out").string(), "--settings", (mRoot / "settings.json").string(),
                                      "--clock", kClock, "--seed", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, mRoot, limitSeconds);
    }
    Outcome RunScript(const std::string& script, int limitSeconds = 240) const {
        std::ofstream(mRoot / "scenario.txt") << script;
        return Run({"--script", (mRoot / "scenario.txt").string()}, limitSeconds);
    }
    std::string Log() const { return ReadText(mRoot / "out/log.txt"); }

    // The level bundles in the download folder (without their manifests).
    std::vector<std::string> DownloadedBundles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Downloads(), ec)) {
            const std::string name = e.path().filename().string();
            if (!name.ends_with(".manifest")) out.push_back(e.path().string());
        }
        return out;
    }
    // Every file of the download folder: each manifest has its bundle, and `quarrow-bundle verify`
    // passes every bundle. "" when so, else what is wrong.
    std::string VerifyDownloads() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Downloads(), ec)) {
            const std::string path = e.path().string();
            if (path.ends_with(".manifest") && !fs::exists(path.substr(0, path.size() - 9)))
                return "a manifest without its bundle: " + path;
        }
        const std::vector<std::string> bundles = DownloadedBundles();
        if (bundles.empty()) return {};
        std::vector<std::string> args{QUARROW_BUNDLE_EXE, "verify"};
        args.insert(args.end(), bundles.begin(), bundles.end());
        const Outcome o = RunProgram(args, mRoot, 60);
        if (o.status != 0) return "quarrow-bundle verify: " + Describe(o);
        return {};
    }

private:
    void WriteSettings(const std::string& webpath) const {
        std::ofstream(mRoot / "settings.json", std::ios::trunc)
            << json{{"webpath", webpath}, {"echoServer", mServer.Url("/probe")}}.dump();
    }

    fs::path mRoot;
    TestHttpServer mServer;
};

class ChaosTest : public ::testing::TestWithParam<std::string> {};

// Levels 1 to 15 played against the fault server (the queue fetching 16 and on in the background
// from level 13), then level 16 against a healthy server on the same data folder: it plays, and
// every bundle in the download folder verifies, after the faults and after the healthy run.
TEST_P(ChaosTest, AfterTheFaultServerAHealthyServerGetsTheNextLevelPlayedAndEveryDownloadVerifies) {
    const std::string mode = GetParam();
    Install game;
    ASSERT_TRUE(game.Ready());
    const auto fault = Fault::Mode(mode, "lvl_017_letter_s");
    ASSERT_TRUE(fault.has_value()) << mode;
    game.Server().SetFault(kContent, *fault);

    const Outcome faulty = game.Run({"--autoplay", "15"}, 280);
    ASSERT_EQ(faulty.status, 0) << "the packaged levels never wait on the server\n" << Describe(faulty);
    EXPECT_NE(faulty.out.find("autoplay: 15 of 15 levels solved"), std::string::npos) << faulty.out;
    EXPECT_GT(game.Server().RequestCount(std::string(kContent) + "Android/bundles/scenes/lvl_016_cat.manifest"), 0)
        << "the queue asked for level 16 while the fault was on";
    EXPECT_EQ(game.VerifyDownloads(), "") << "after the faults";
    EXPECT_EQ(game.Log().find("AddressSanitizer"), std::string::npos);

    game.Server().ClearFaults();
    const Outcome healthy = game.Run({"--autoplay", "1"}, 200);
    ASSERT_EQ(healthy.status, 0) << Describe(healthy);
    EXPECT_TRUE(std::regex_search(healthy.out, std::regex("(^|\n)level 16 \"lvl_016_cat\" solved in ")))
        << healthy.out;
    const std::vector<std::string> bundles = game.DownloadedBundles();
    EXPECT_NE(std::find_if(bundles.begin(), bundles.end(), [](const std::string& p) { return p.ends_with("/lvl_016_cat"); }),
              bundles.end());
    EXPECT_EQ(game.VerifyDownloads(), "") << "after the healthy run";
}

INSTANTIATE_TEST_SUITE_P(FaultModes, ChaosTest, ::testing::ValuesIn(Fault::ModeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return "mode_" + name;
                         });

// The longest the player waits on the preloader before the need-load popup asks again, with a server
// that stalls: three attempts cut after 10 s without a byte, a second between them, all within the
// download's 32 s budget however slowly the manifest came.
struct StallCase {
    const char* name;
    FaultTarget target;
    bool slowManifest;  // the manifest comes in over about six seconds first
    double atLeast, atMost;
};

void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class ChaosWaitTest : public ::testing::TestWithParam<StallCase> {};

TEST_P(ChaosWaitTest, AStalledServerHoldsThePreloaderForAbout35SecondsAtMost) {
    const StallCase& c = GetParam();
    Install game;
    ASSERT_TRUE(game.Ready());
    game.UseEmptyFolder();
    const Outcome prepared = game.Run({"--autoplay", "15"}, 280);
    ASSERT_EQ(prepared.status, 0) << Describe(prepared);

    game.UseServer();
    game.Server().SetFault(kContent, Fault::Stalled().For(c.target));
    if (c.slowManifest)
        game.Server().SetFault(std::string(kContent) + "Android/bundles/scenes/lvl_016_cat.manifest", Fault::Trickle(20));
    const auto start = std::chrono::steady_clock::now();
    const Outcome o = game.RunScript(
        "until-log [DLCLoader] level 16 needs its scene downloaded 60\n"
        "wait 2\n"
        "tap OkButton\n"
        "until-log [DLCLoader] level 16: the scene did not come in 60\n",
        120);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(o.status, 0) << Describe(o) << game.Log();
    std::smatch m;
    const std::string log = game.Log();
    ASSERT_TRUE(std::regex_search(log, m, std::regex("the scene did not come in ([0-9.]+) s on the preloader")));
    const double waited = std::stod(m[1]);
    std::printf("[ figure   ] %s: %.1f s on the preloader before the popup came back (%.1f s wall for the run)\n",
                c.name, waited, wall);
    EXPECT_GE(waited, c.atLeast);
    EXPECT_LE(waited, c.atMost);
    const std::string bundle = std::string(kContent) + "Android/bundles/scenes/lvl_016_cat";
    EXPECT_LE(game.Server().MaxConcurrent(bundle), 1);
    const std::vector<double> times = game.Server().RequestTimes(bundle);
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.95) << "attempt " << i;
}

INSTANTIATE_TEST_SUITE_P(Stalls, ChaosWaitTest,
                         ::testing::Values(StallCase{"bundle_stalls", FaultTarget::Bundles, false, 29.0, 35.0},
                                           StallCase{"everything_stalls", FaultTarget::Any, false, 9.5, 13.0},
                                           StallCase{"slow_manifest_then_bundle_stalls", FaultTarget::Bundles, true, 29.0, 35.0}),
                         [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

}  // namespace
