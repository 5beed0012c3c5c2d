/*
 * Gives each service test a private temporary world: a package folder, a persistent folder and a
 * loopback HTTP server, all under one root that is deleted afterwards. SetUp resets the engine,
 * points its paths and the web address at that world and starts recording log lines. Tests then
 * pass time with RunUntil or RunFor, which advance a simulated clock if one is in use and sleep
 * briefly in real time so that transfers can proceed. A derived fixture calls this SetUp first and
 * may then change the frame length.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/net/WebRequestManager.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/LevelComponents.h"
#include "game/state/RoutinerInstance.h"
#include "services/FileUtils.h"
#include "tests/support/TestHttpServer.h"

namespace services_test {

namespace fs = std::filesystem;

/// One logged line with the simulated time it was written at.
struct LoggedLine {
    std::string text;
    double time;
};

/// A package folder with a few shipped bundles, a persistent folder of its own, a loopback content
/// server serving a copy of some server bundles, and frames driven with real polling of loopback.
class ServicesFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    /// Simulated seconds per driven frame.
    double mFrame = kFrame;

    void SetUp() override {
        // The reset comes before the install so that each test starts from newly installed
        // modules, whatever an earlier test in the same process did.
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Log::SetConsoleEnabled(false);
        engine::EngineModules::RegisterAll();
        brenlow::game::RegisterLevelComponents();
        // The process id keeps test programs running at the same time apart, and the test name
        // separates the tests within one program.
        mRoot = fs::temp_directory_path() / ("quarrow_services_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The copy_file calls below throw if their target exists, so leftovers at this path have
        // to go first.
        fs::remove_all(mRoot);
        fs::create_directories(PackageScenes());
        fs::create_directories(ServerScenes());
        fs::create_directories(mRoot / "persistent");
        engine::Application::SetDataPath((mRoot / "package").string());
        engine::Application::SetPersistentDataPath((mRoot / "persistent").string());
        for (const char* scene : {"lvl_001_ball", "lvl_002_bone"}) {
            fs::copy_file(RepoPackageScenes() / scene, PackageScenes() / scene);
            fs::copy_file(RepoPackageScenes() / (std::string(scene) + ".manifest"),
                          PackageScenes() / (std::string(scene) + ".manifest"));
        }
        // These two scenes are placed on the server but not in the package, unlike the two above.
        for (const char* scene : {"lvl_016_cat", "lvl_017_letter_s"}) {
            fs::copy_file(RepoServerScenes() / scene, ServerScenes() / scene);
            fs::copy_file(RepoServerScenes() / (std::string(scene) + ".manifest"),
                          ServerScenes() / (std::string(scene) + ".manifest"));
        }
        mServer = std::make_unique<quarrow::test::TestHttpServer>((mRoot / "server").string());
        ASSERT_TRUE(mServer->Start());
        brenlow::services::FileUtils::SetWebPath(mServer->Url(""));
        // Added last, so lines logged during the steps above are not recorded. The listener writes
        // into this fixture's mLines.
        engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType) {
            mLines.push_back({m, engine::Time::TimeSinceStart()});
        });
    }

    void TearDown() override {
        // The engine is reset while the server and the folders still exist; the files are deleted
        // only after the server has stopped.
        engine::EngineModules::ResetAll();
        mServer->Stop();
        fs::remove_all(mRoot);
    }

    static fs::path RepoPackageScenes() { return fs::path(QUARROW_SOURCE_DIR) / "assets/bundles/scenes"; }
    static fs::path RepoServerScenes() {
        return fs::path(QUARROW_SOURCE_DIR) / "server/StreamingAssets/Android/bundles/scenes";
    }
    fs::path PackageScenes() const { return mRoot / "package/assets/bundles/scenes"; }
    fs::path ServerScenes() const { return mRoot / "server/StreamingAssets/Android/bundles/scenes"; }
    // SetUp creates the persistent folder but not this path inside it.
    fs::path DLCScenes() const { return mRoot / "persistent/brenlow_tavelin_dlc/bundles/scenes"; }

    /// Runs frames of mFrame simulated seconds (moving a simulated clock along), sleeping a little each so loopback transfers proceed, until `done`
    /// holds or `realLimit` passes; true if it held.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds realLimit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + realLimit;
        // The condition is tested before the deadline and before any frame, so one that already
        // holds costs no frame and returns true even with a limit of zero.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // The clock moves before the frame runs, so code in the frame already sees the new
            // time. With mFrame at 0 frames still run but time stands still.
            if (engine::Clock::IsSimulated()) engine::Clock::AdvanceSeconds(mFrame);
            engine::FrameLoop::RunFrame(mFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Runs frames for `seconds` of simulated time.
    void RunFor(double seconds) {
        const double end = engine::Time::TimeSinceStart() + seconds;
        // RunUntil's default limit of 20 s real time applies here too. At 1/60 s a frame, 60
        // simulated seconds take 3600 frames and so at least 3.6 s of sleeping.
        RunUntil([end] { return engine::Time::TimeSinceStart() >= end; });
    }

    /// Logged lines starting with `prefix`, in order.
    std::vector<LoggedLine> LinesStartingWith(const std::string& prefix) const {
        std::vector<LoggedLine> out;
        // Searching backwards from position 0 can match only at the very start of the line, and an
        // empty prefix matches every line.
        for (const auto& l : mLines)
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }

    static std::string ReadFile(const fs::path& path) {
        // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty
        // string, not an error.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path mRoot;
    std::unique_ptr<quarrow::test::TestHttpServer> mServer;
    std::vector<LoggedLine> mLines;
};

}  // namespace services_test
