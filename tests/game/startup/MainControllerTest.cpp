/*
 * Runs the start-up and the level loop frame by frame and checks what they leave in the game state
 * and the preferences. A test first adjusts the configuration or catalogue, then calls BuildScene,
 * waits with ReachLevel, and ends levels through Finish, which returns once the next level is
 * running. Time away from the game is simulated by moving the clock between two focus events. The
 * last two tests leave this path: one expects the loop to refuse to start, the other drives the
 * progress bar through a controller that is never activated.
 */
#include "game/MainController.h"

#include "StartupFixture.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeSpan.h"
#include "game/GamePlayController.h"
#include "game/state/GlobalGameData.h"
#include "game/RegisterGameComponents.h"
#include "game/RootDI.h"
#include "services/DLCLoader.h"
#include "services/GDPRManager.h"
#include "services/initordermanager/ServicesInitOrderManager.h"
#include "engine/ui/Slider.h"
#include "ui/GamePrestartScreen.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GamePlayController;
using brenlow::game::GlobalGameData;
using brenlow::game::MainController;
using Results = GamePlayController::FinishResults;
using engine::PlayerPrefs;

class MainControllerTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WriteCatalogue(100, 3);
        WriteConfig(R"({"ConfigVersion": 1, "MaxLoopLevel": 100, "CohortMainParamsCount": 3, "RatePopupShowLevel": 2,
                        "ParamsOnStart": {"hintCount": 3}})");
    }
    // The main scene's start-up objects under the wiring root, woken together.
    void BuildScene() {
        engine::GameObject* root = engine::GameObject::Create("Root");
        // The root stays inactive while the children are added, so no component starts before its
        // neighbours exist and gamePlayController is assigned.
        root->SetActive(false);
        root->AddComponent<brenlow::game::RootDI>();
        auto child = [root](const char* name) { return engine::GameObject::Create(name, root->GetTransform()); };
        child("GDPRManager")->AddComponent<brenlow::GDPRManager>();
        child("AdsManager")->AddComponent<brenlow::ads::AdsManager>();
        child("DLCLoader")->AddComponent<brenlow::services::DLCLoader>();
        play = child("GamePlayController")->AddComponent<GamePlayController>();
        main = child("MainController")->AddComponent<MainController>();
        main->gamePlayController = play;
        child("ServicesInitOrderManager")->AddComponent<brenlow::services::initordermanager::ServicesInitOrderManager>();
        root->SetActive(true);
    }
    // Runs frames until `pred` holds; false after `seconds` of frames.
    template <class Pred>
    bool RunUntil(Pred pred, double seconds = 10) {
        // Counts 60 frames to a second, so the default limit is 600 frames. The predicate is
        // tested before each frame and once more at the end, so it must have no side effects; if
        // it already holds, no frame runs.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !pred(); ++i) engine::FrameLoop::RunFrames(1);
        return pred();
    }
    bool ReachLevel() {
        return RunUntil([this] { return main->InLevel(); });
    }
    // Ends the running level with `result` and runs until the next level is being played.
    void Finish(Results result) {
        // A failed ASSERT leaves only this helper, and the calling test carries on after it.
        ASSERT_TRUE(main->InLevel());
        const int passes = main->PassesDone();
        ASSERT_TRUE(play->Finish(result));
        // InLevel alone could still refer to the level just ended, so the pass counter must have
        // grown as well.
        ASSERT_TRUE(RunUntil([&] { return main->PassesDone() > passes && main->InLevel(); }));
    }
    void AwayFor(double minutes) {
        engine::World::SendApplicationFocus(false);
        // The clock moves only between losing and regaining focus, and no frame runs in between,
        // so the whole jump counts as time away.
        engine::Clock::Advance(static_cast<std::int64_t>(minutes * engine::TimeSpan::TicksPerMinute));
        engine::World::SendApplicationFocus(true);
    }

    // Level `level` plays the shipped bundle of `scene`: a scene that loads, so the level is shown.
    void UseShippedScene(int level, const std::string& scene) {
        // The component types must be registered before a scene bundle that uses them can load.
        engine::EngineModules::RegisterAll();
        brenlow::game::RegisterGameComponents();
        const auto folder = mRoot / "assets/bundles/scenes";
        std::filesystem::create_directories(folder);
        // The test gets its own copy of the bundle, so it can rename the file without touching the
        // source tree.
        std::filesystem::copy_file(std::filesystem::path(QUARROW_SOURCE_DIR) / "assets/bundles/scenes" / scene,
                                   folder / scene, std::filesystem::copy_options::overwrite_existing);
        std::string block = "{\"LevelsDiff\": [";
        // Rewrites block 1..50 from SetUp, so call this before BuildScene. Only the chosen level
        // gets the shipped scene; with level 1 chosen, level 2 still names s2.
        for (int lvl = 1; lvl <= 50; ++lvl)
            block += std::string(lvl > 1 ? "," : "") + "{\"lvl\":" + std::to_string(lvl) + ",\"scene\":\"" +
                     (lvl == level ? scene : "s" + std::to_string(lvl)) + "\"}";
        WriteResource("platforms/android/diffs/LevelSettings_1_50", block + "]}");
    }

    GamePlayController* play = nullptr;
    MainController* main = nullptr;
};

TEST_F(MainControllerTest, ColdStartCountsOneSessionAndReachesTheFirstLevel) {
    UseShippedScene(1, "lvl_001_ball");
    BuildScene();
    ASSERT_TRUE(ReachLevel());
    engine::World::SendApplicationFocus(true);  // the engine reports focus right after the start
    EXPECT_EQ(GlobalGameData::SessionsCount(), 1);
    // The message carries the count from before the increment, hence 0 here while SessionsCount is
    // already 1.
    EXPECT_EQ(CountLines("new Session!!! SessionCounts:0"), 1);
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(play->StartedCount(), 1);
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_gameplay_showed"), 1);
    EXPECT_FALSE(main->StartRefused());
}

TEST_F(MainControllerTest, ALevelIsCountedOnlyWhenItIsReallyShown) {
    UseShippedScene(1, "lvl_001_ball");
    const auto bundle = mRoot / "assets/bundles/scenes/lvl_001_ball";
    std::filesystem::rename(bundle, mRoot / "kept");  // the scene cannot be loaded for now
    BuildScene();
    ASSERT_TRUE(ReachLevel());
    // InLevel becomes true even when the scene could not be loaded, so LoadFailed is what tells a
    // shown level from a failed try.
    ASSERT_TRUE(play->LoadFailed());
    // Each failed try goes round the loop again; none of them is a level played.
    ASSERT_TRUE(RunUntil([this] { return main->PassesDone() >= 2; }, 30));
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("savedata_gameplay_showed"));
    // With the bundle back in place, a later pass of the same running loop loads it; nothing is
    // rebuilt.
    std::filesystem::rename(mRoot / "kept", bundle);
    ASSERT_TRUE(RunUntil([this] { return main->InLevel() && !play->LoadFailed(); }, 30));
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), 1) << "the level is counted once, when it is shown";
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_gameplay_showed"), 1);
}

TEST_F(MainControllerTest, SessionCountingAtTwentyNineAndThirtyMinutes) {
    struct Case {
        double minutes;
        int sessions;
    };
    // The limit is inclusive: 29.99 minutes away continues the session, exactly 30 starts a second
    // one.
    for (const Case c : {Case{29, 1}, Case{29.99, 1}, Case{30, 2}, Case{45, 2}}) {
        // The framework has already called SetUp and will call TearDown after the body, so each
        // case tears down first to keep the calls paired. BuildScene then renews play and main,
        // which would otherwise point at the previous scene.
        TearDown();
        SetUp();
        BuildScene();
        ASSERT_TRUE(ReachLevel());
        Finish(Results::Success);  // one win, so the reset of the rate allowance shows
        ASSERT_EQ(main->WinCntForRateGameShow(), 1);
        AwayFor(c.minutes);
        EXPECT_EQ(GlobalGameData::SessionsCount(), c.sessions) << c.minutes;
        EXPECT_EQ(main->WinCntForRateGameShow(), c.sessions == 2 ? 0 : 1) << c.minutes;
    }
}

TEST_F(MainControllerTest, LevelLoopReactionToEveryResult) {
    struct Case {
        int result;
        int levelAfter;
        bool saved;
        int solved;
    };
    // Only Success and Next move on to level 2, and only Success also saves the level and counts
    // it as solved. After Next the new level is held in the game state, with no saved key behind
    // it.
    const Case cases[] = {
        {static_cast<int>(Results::FailTime), 1, false, 0},
        {static_cast<int>(Results::FailBomb), 1, false, 0},
        {static_cast<int>(Results::RestartByPause), 1, false, 0},
        {static_cast<int>(Results::RestartByBomb), 1, false, 0},
        {static_cast<int>(Results::RestartByTime), 1, false, 0},
        {static_cast<int>(Results::Success), 2, true, 1},
        {static_cast<int>(Results::Next), 2, false, 0},
        {static_cast<int>(Results::Exit), 1, false, 0},
        {42, 1, false, 0},  // outside the range: as FailTime
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildScene();
        ASSERT_TRUE(ReachLevel());
        Finish(static_cast<Results>(c.result));
        EXPECT_EQ(GlobalGameData::Level(), c.levelAfter) << c.result;
        EXPECT_EQ(PlayerPrefs::HasKey("bernlow_quarrow_level"), c.saved) << c.result;
        if (c.saved) {
            EXPECT_EQ(PlayerPrefs::GetInt("bernlow_quarrow_level"), 2);
        }
        EXPECT_EQ(GlobalGameData::LevelsPerSessionFinished, c.solved) << c.result;
        EXPECT_EQ(play->StartedCount(), 2) << c.result;  // the next pass prepared and started a level
    }
}

TEST_F(MainControllerTest, RatePopupAtLevelTwoAcrossTwoSessions) {
    BuildScene();
    ASSERT_TRUE(ReachLevel());
    Finish(Results::Success);  // level 1
    EXPECT_EQ(main->RateGameShownCount(), 0);
    Finish(Results::Success);  // level 2: the configured level
    EXPECT_EQ(main->RateGameShownCount(), 1);
    // Six more wins solve levels 3 to 8, which makes the current level 9, and the popup count must
    // stay at 1.
    for (int i = 0; i < 6; ++i) Finish(Results::Success);  // no other one in this session
    EXPECT_EQ(main->RateGameShownCount(), 1);
    EXPECT_EQ(GlobalGameData::Level(), 9);

    // 31 minutes is past the 30-minute limit, so a new session begins and its solved levels count
    // from zero.
    AwayFor(31);
    for (int i = 0; i < 3; ++i) Finish(Results::Success);
    EXPECT_EQ(main->RateGameShownCount(), 1);
    Finish(Results::Success);  // the fourth solved in the new session
    EXPECT_EQ(main->RateGameShownCount(), 2);
    EXPECT_FALSE(main->CanShowRateGame());
}

TEST_F(MainControllerTest, ResumeAfterSolvingLevelFiveStartsAtLevelSix) {
    BuildScene();
    ASSERT_TRUE(ReachLevel());
    for (int i = 0; i < 4; ++i) Finish(Results::Success);
    ASSERT_EQ(GlobalGameData::Level(), 5);
    // Set before the win, so that solving level 5 saves 8 hints along with level 6.
    GlobalGameData::SetBoosterHintCount(8);
    Finish(Results::Success);  // level 5 solved with 8 hints
    // Lowers the count after the save. The restarted game must report 8, not the lowered number
    // and not the 3 from ParamsOnStart.
    GlobalGameData::DecreaseBoosterHint();
    // Same preferences, new process.
    const auto keep = PlayerPrefs::AllEntries();
    TearDown();
    SetUp();
    // Restores integers and strings only; an entry of another type would be lost. This has to
    // happen before BuildScene, because the start-up reads these values.
    for (const auto& e : keep) {
        if (e.type == engine::PrefType::Int) PlayerPrefs::SetInt(e.key, std::get<int>(e.value));
        if (e.type == engine::PrefType::String) PlayerPrefs::SetString(e.key, std::get<std::string>(e.value));
    }
    BuildScene();
    ASSERT_TRUE(ReachLevel());
    EXPECT_EQ(GlobalGameData::Level(), 6);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 8);
}

TEST_F(MainControllerTest, UnusableConfigurationRefusesTheLevelLoopWithAMessage) {
    // Replaces the configuration from SetUp before the scene is built. A MaxLoopLevel of 0 leaves
    // no range to wrap levels into.
    WriteConfig(R"({"MaxLoopLevel": 0, "CohortMainParamsCount": 3})");
    BuildScene();
    ASSERT_TRUE(RunUntil([this] { return main->StartRefused(); }));
    EXPECT_NE(main->StartRefusalMessage().find("MaxLoopLevel is 0"), std::string::npos);
    EXPECT_EQ(CountLines("[MainController] the level loop does not start:"), 1);
    // Two more seconds of frames show that the refusal lasts and no level starts late.
    engine::FrameLoop::RunSeconds(2);
    EXPECT_EQ(play->StartedCount(), 0);
}

TEST_F(MainControllerTest, ServicesProgressFillsTheUpperHalfOfThePrestartBar) {
    auto* prestart = brenlow::ui::UIScreenBuilder::BuildPrestartScreen("");
    ASSERT_TRUE(prestart && prestart->progressSlider.Get());
    engine::GameObject* host = engine::GameObject::Create("controller");
    host->SetActive(false);  // the controller's own start-up is not under test here
    auto* controller = host->AddComponent<MainController>();
    engine::FrameLoop::RunFrames(2);  // the screen's own first frame moves the bar to its loading mark
    struct Case {
        float cur, next, expectedBar;
    };
    // The bar should stand at 0.5 + cur / 2: 0 gives 0.5, 1/3 gives about 0.667, and 1 fills it.
    for (const Case c : {Case{0.f, 1.f / 3, 0.5f}, Case{1.f / 3, 2.f / 3, 2.f / 3}, Case{1.f, 1.f, 1.f}}) {
        controller->ShowServicesProgress(c.cur, c.next);
        engine::FrameLoop::RunSeconds(0.25);  // the bar reaches the current value in 0.2 s
        EXPECT_NEAR(prestart->progressSlider.Get()->Value(), c.expectedBar, 0.02f) << c.cur;
    }
}

}  // namespace
