// The game's process-wide state comes back as a fresh process has it through the engine's one reset:
// every class that keeps such state adds its reset, so a test or a tool never lists them itself.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/routines/WaitFrame.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "game/state/Routiner.h"
#include "localization/LocalizationManager.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "services/DLCLoadSceneWorker.h"
#include "services/FileUtils.h"
#include "services/GDPRManager.h"
#include "ui/BaseScreen.h"

namespace {

// Never finishes by itself: it waits a frame and loops, so the scheduler counts it as running
// until a reset drops it.
engine::Routine Forever() {
    for (;;) co_await engine::WaitFrame();
}

// Sets the class-wide screen type the way a screen does when it shows.
struct ScreenTypeSetter : brenlow::ui::BaseScreen {
    // The setter is reached through a derived struct, and no screen object is needed because the
    // type belongs to the class.
    static void Set(ScreenTypes type) { SetCurrentScreenType(type); }
};

TEST(GameResets, ResetAllPutsTheGamesOwnStateBack) {
    // Drops whatever earlier tests in this process left behind before the modules are installed,
    // so the test starts from a known state.
    engine::EngineModules::ResetAll();
    engine::EngineModules::InstallAll();
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    ASSERT_TRUE(brenlow::game::BuildSettings::Load());
    // Taken while the settings are loaded, because the address comes from them; the end of the
    // test compares it with the result of a second load.
    const std::string shippedWebPath = brenlow::services::FileUtils::WebPath();
    // Holding the bridge here keeps it alive to the end of the test, so no other bridge can take
    // over its address and the pointer comparison below stays meaningful.
    auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
    bridge->Language = "de";

    // The dirty function moves one piece of state away from its fresh value, and clean tells
    // whether it is back there.
    struct Case {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> clean;
    };
    using brenlow::game::GlobalGameData;
    const std::vector<Case> cases = {
        {"game state", [] { GlobalGameData::LevelsPerSessionFinished = 4; },
         [] { return GlobalGameData::LevelsPerSessionFinished == 0 && !GlobalGameData::Inited(); }},
        {"detached routines", [] { brenlow::game::Routiner::StartRoutine(Forever()); },
         [] { return engine::RoutineScheduler::RunningCount() == 0; }},
        {"build settings",
         [] {
             // Changes one field in a copy of the current settings, so the others keep their
             // loaded values.
             brenlow::game::BuildSettings s = brenlow::game::BuildSettings::Current();
             s.socialAccountName = "left_behind";
             brenlow::game::BuildSettings::Set(s);
         },
         [] { return brenlow::game::BuildSettings::Current().socialAccountName.empty(); }},
        {"content address", [] { brenlow::services::FileUtils::SetWebPath("http://127.0.0.1:9"); },
         [] { return brenlow::services::FileUtils::WebPath() != "http://127.0.0.1:9"; }},
        {"device bridge", [bridge] { sdk::PlatformBridge::Set(bridge); },
         [bridge] { return &sdk::PlatformBridge::Current() != bridge.get(); }},
        {"language", [] { brenlow::localization::LocalizationManager::Init(); },
         [] { return !brenlow::localization::LocalizationManager::IsLoaded(); }},
        {"consent manager", [] { brenlow::GDPRManager::Inited = true; }, [] { return !brenlow::GDPRManager::Inited; }},
        {"downloads", [] { brenlow::services::DLCLoadSceneWorker::OnLoadCompleteEvent = [](int) {}; },
         [] {
             return !brenlow::services::DLCLoadSceneWorker::OnLoadCompleteEvent &&
                    brenlow::services::DLCLoadSceneWorker::ActiveWorkers().empty();
         }},
        {"screen type", [] { ScreenTypeSetter::Set(brenlow::ui::BaseScreen::ScreenTypes::StartScreen); },
         [] { return brenlow::ui::BaseScreen::CurrentScreenType() == brenlow::ui::BaseScreen::ScreenTypes::Other; }},
    };
    // The changes pile up before the single reset. Checking that clean fails right after its dirty
    // proves that the change took hold; otherwise the check after the reset would pass even if
    // dirty had done nothing.
    for (const Case& c : cases) {
        c.dirty();
        EXPECT_FALSE(c.clean()) << c.name << " was not changed";
    }

    engine::EngineModules::ResetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.clean()) << c.name;
    // The data path is set again before the second load, as it was before the first one.
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    EXPECT_EQ(brenlow::services::FileUtils::WebPath(), std::string()) << "no settings loaded after the reset";
    ASSERT_TRUE(brenlow::game::BuildSettings::Load());
    EXPECT_EQ(brenlow::services::FileUtils::WebPath(), shippedWebPath);
    // The second load has filled the state again, so it is reset once more for the next test in
    // this process.
    engine::EngineModules::ResetAll();
}

}  // namespace
