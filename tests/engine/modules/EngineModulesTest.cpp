/*
 * Changes engine-wide state piece by piece and checks that EngineModules::ResetAll restores the
 * starting values. The main test runs a table whose rows pair a dirty step with a clean probe; the
 * probe must fail before the reset and hold after it. Further tests cover the carried part of a
 * fixed step, resets added from outside and an open preferences store. This state belongs to the
 * process and not to a test, so the fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/routines/WaitFrame.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestHttpServer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Never finishes by itself, so if it stops running, something stopped it.
Routine Forever() {
    for (;;) co_await WaitFrame();
}

// Whatever an object does while it is destroyed by the reset must not outlive the reset.
class Leaver : public Behaviour {
protected:
    // Runs while the reset destroys the scene objects and creates new state in three other places.
    // Clearing preferences, routines and tweens only before the objects are gone would leave these
    // behind.
    void OnDestroy() override {
        PlayerPrefs::SetInt("left_by_on_destroy", 1);
        RoutineScheduler::StartDetached(Forever());
        Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 10.0f);
    }
};

// AddReset is given a plain function pointer, which cannot carry captures, so the function reports
// through these globals.
int sAddedResetCalls = 0;
std::size_t sObjectsAtAddedReset = 0;
void CountingReset() {
    ++sAddedResetCalls;
    // Captured at the moment of the call, which is how the test learns whether the scenes were
    // already gone.
    sObjectsAtAddedReset = World::ObjectCount();
}

class EngineModulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops what earlier tests in the same process left, before the modules are installed.
        EngineModules::ResetAll();
        EngineModules::InstallAll();
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override { EngineModules::ResetAll(); }
};

// Each global is dirtied the way a test or a tool leaves it, then must read as in a fresh process.
TEST_F(EngineModulesTest, ResetAllPutsEveryEngineGlobalBackAsAFreshProcessHasIt) {
    quarrow::test::TestHttpServer server;
    server.SetContent("/stalled", std::string(64 * 1024, 'x'));
    // Keeps the transfer unfinished, so there is an active request for the reset to end.
    server.SetFault("/stalled", quarrow::test::Fault::Stalled());
    ASSERT_TRUE(server.Start());
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path logFile = fs::temp_directory_path() / ("quarrow_reset_log_" + std::to_string(::getpid()));
    fs::remove(logFile);

    // The table's lambdas capture these by reference, so they are declared ahead of it and outlive
    // it.
    RoutineHandle routine;
    Task<void> delay;
    std::shared_ptr<WebRequest> request;
    std::shared_ptr<WebRequest> failing;
    int listened = 0;
    int lines = 0;
    // dirty changes one piece of state; clean returns true only when that piece reads as new.
    struct Case {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> clean;
    };
    const std::vector<Case> cases = {
        {"routine", [&] { routine = RoutineScheduler::StartDetached(Forever()); },
         [&] { return !RoutineScheduler::IsRunning(routine) && RoutineScheduler::RunningCount() == 0; }},
        {"task", [&] { delay = Delay(30); }, [&] { return delay.IsCanceled(); }},
        {"tween", [] { Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 10.0f); },
         [] { return Tweens::Stats().activeTweens == 0; }},
        {"web request",
         [&] {
             request = WebRequest::Get(server.Url("/stalled"));
             request->SendWebRequest();
         },
         [&] { return request->IsDone() && WebRequestManager::ActiveCount() == 0; }},
        {"remembered network failure",
         [&] {
             failing = WebRequest::Get(server.Url("/missing"));
             failing->SendWebRequest();
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             // The request advances while frames run, so the loop drives them itself; the deadline
             // keeps a request that never ends from hanging the test.
             while (!failing->IsDone() && std::chrono::steady_clock::now() < deadline) {
                 FrameLoop::RunFrames(1);
                 std::this_thread::sleep_for(std::chrono::milliseconds(1));
             }
         },
         [&] { return failing->IsDone() && !WebRequestManager::NetworkBusy(); }},
        {"remote folders", [] { WebRequestManager::SetRemoteFolders({"/srv/content"}); },
         [] { return WebRequestManager::RemoteFolders().empty(); }},
        {"scene objects", [] { GameObject::Create("left behind")->AddComponent<Leaver>(); },
         [] { return World::ObjectCount() == 0; }},
        {"input", [] { Input::QueuePointer({10, 10}, true); }, [] { return !Input::PointerHeld(); }},
        {"event system", [] { EventSystem::Current().Process({true, true, false, {10, 10}}); },
         [] { return !EventSystem::Current().IsPressing(); }},
        {"time", [] { Time::SetTimeScale(0.5f); }, [] { return Time::FrameCount() == 0 && Time::TimeScale() == 1; }},
        {"wall clock", [] { Clock::UseSimulated(638000000000000000LL); }, [] { return !Clock::IsSimulated(); }},
        {"screen", [] { Screen::SetSize(100, 200); }, [] { return Screen::Width() == 540 && Screen::Height() == 960; }},
        {"preferences", [] { PlayerPrefs::SetInt("left", 1); },
         [] { return !PlayerPrefs::HasKey("left") && !PlayerPrefs::HasKey("left_by_on_destroy") && !PlayerPrefs::HasUnsavedChanges(); }},
        {"application",
         [] {
             Application::SetVersion("9.9.9");
             Application::SetDataPath("/nonexistent-package");
         },
         [] { return Application::Version() == "0.0.0" && Application::DataPath() != "/nonexistent-package"; }},
        {"log listener", [&] { Log::AddListener([&](const std::string&, const std::string&, LogType) { ++listened; }); },
         [&] {
             // A listener cannot be seen from outside, so the probe logs a line and looks whether
             // the counter moved.
             const int before = listened;
             Log::Info("[EngineModulesTest] after the reset");
             return listened == before;
         }},
        {"log file", [&] { ASSERT_TRUE(Log::SetFileSink(logFile.string())); },
         [&] {
             const std::string line = "[EngineModulesTest] line " + std::to_string(++lines);
             Log::Info(line);
             std::ifstream in(logFile);
             std::stringstream text;
             text << in.rdbuf();
             return text.str().find(line) == std::string::npos;
         }},
    };
    // Everything is dirtied before the single reset, so the pieces are restored together, with
    // their effects on each other.
    for (const Case& c : cases) c.dirty();
    // Moves FrameCount away from 0 and gives queued work, such as the pointer input, frames to be
    // handled in.
    FrameLoop::RunFrames(3);
    // Without this pass a row whose dirty step had no effect would succeed after the reset and
    // prove nothing.
    for (const Case& c : cases) EXPECT_FALSE(c.clean()) << c.name << " was not changed";
    WebRequestManager::SetNetworkEnabled(false);  // after the checks: it aborts the transfers above

    EngineModules::ResetAll();
    Log::SetConsoleEnabled(false);
    for (const Case& c : cases) EXPECT_TRUE(c.clean()) << c.name;
    // The network was switched off just before the reset, so this shows that the switch is
    // restored too.
    EXPECT_TRUE(WebRequestManager::IsNetworkEnabled());
    // The frame after the reset starts nothing left over.
    FrameLoop::RunFrames(1);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
    EXPECT_EQ(Tweens::Stats().activeTweens, 0);
    server.Stop();
    fs::remove(logFile);
}

TEST_F(EngineModulesTest, AFixedStepBegunBeforeTheResetIsNotFinishedAfterIt) {
    FrameLoop::RunFrame(0.035);  // one fixed step of 0.02, 0.015 carried over
    ASSERT_FLOAT_EQ(static_cast<float>(Time::FixedTime()), 0.02f);
    EngineModules::ResetAll();
    FrameLoop::RunFrame(0.01);  // with the carried part this would make a second step
    // The 0.01 alone is below the 0.02 step, so no step runs. With the 0.015 left over it would be
    // 0.025, and FixedTime would read 0.02.
    EXPECT_EQ(Time::FixedTime(), 0.0);
}

TEST_F(EngineModulesTest, AddedResetsRunOnceEachAfterTheScenesAreGone) {
    EXPECT_TRUE(EngineModules::AddReset(&CountingReset));
    // Adding the same function again still returns true, but the count of 1 below shows it is not
    // run twice.
    EXPECT_TRUE(EngineModules::AddReset(&CountingReset));  // kept once
    // The counter is global and is not cleared by the reset, so it has to start from zero here.
    sAddedResetCalls = 0;
    // Objects must exist beforehand, or a count of 0 inside the added reset would say nothing
    // about order.
    GameObject::Create("a");
    GameObject::Create("b");
    EngineModules::ResetAll();
    EXPECT_EQ(sAddedResetCalls, 1);
    EXPECT_EQ(sObjectsAtAddedReset, 0u);
    // The registration itself survives a reset, so the function runs again and the count reaches
    // 2.
    EngineModules::ResetAll();
    EXPECT_EQ(sAddedResetCalls, 2);
}

TEST_F(EngineModulesTest, AnOpenPreferencesStoreIsSavedAndClosedNotWiped) {
    const fs::path dir = fs::temp_directory_path() / ("quarrow_reset_prefs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(PlayerPrefs::Open((dir / "prefs.sqlite").string()));
    PlayerPrefs::SetString("kept", "yes");  // not saved by hand
    EngineModules::ResetAll();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // The value is gone from memory, while the file keeps it, as opening the same path again
    // shows.
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
    ASSERT_TRUE(PlayerPrefs::Open((dir / "prefs.sqlite").string()));
    EXPECT_EQ(PlayerPrefs::GetString("kept"), "yes");
    // Closes the store before its folder is deleted from under it.
    PlayerPrefs::Close();
    fs::remove_all(dir);
}

}  // namespace
