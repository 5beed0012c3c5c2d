#include "game/scenes/MainScene.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "StartupFixture.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/state/BuildSettings.h"
#include "game/GamePlayController.h"
#include "game/MainController.h"
#include "game/RegisterGameComponents.h"
#include "game/scenes/StartupScene.h"
#include "services/DLCLoader.h"
#include "services/InternetChecker.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/GamePrestartScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/GlobalBackground.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/NextLevelScreen.h"
#include "ui/NoConnectionPanel.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"

namespace {

using brenlow::game::MainController;

class MainSceneTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        engine::Application::SetPersistentDataPath((mRoot / "persistent").string());
        // The engine's component types and picture loaders too: the first level's scene must load to be shown.
        engine::EngineModules::RegisterAll();
        brenlow::ui::RegisterUIScreenComponents();
        brenlow::game::RegisterGameComponents();
        ASSERT_TRUE(brenlow::game::BuildSettings::Load());
        engine::SceneManager::RegisterScene("startup", &brenlow::game::StartupScene::Build);
        engine::SceneManager::RegisterScene("main", &brenlow::game::MainScene::Build);
    }
    void TearDown() override {
        StartupFixture::TearDown();
        engine::Application::SetPersistentDataPath("");
    }
};

TEST_F(MainSceneTest, ColdStartFromTheStartupSceneToTheFirstLevel) {
    engine::SceneManager::LoadSceneAsync("startup");
    MainController* main = nullptr;
    for (int i = 0; i < 600 && !(main && main->InLevel()); ++i) {
        engine::FrameLoop::RunFrames(1);
        if (!main) main = engine::FindObjectOfType<MainController>();
    }
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->InLevel());
    EXPECT_FALSE(main->StartRefused());
    EXPECT_EQ(brenlow::game::GlobalGameData::Level(), 1);
    // The pre-start screen is gone and the fader uncovered the level.
    EXPECT_FALSE(brenlow::ui::GamePrestartScreen::Instance());
    ASSERT_TRUE(brenlow::ui::UIManager::Instance());
    ASSERT_TRUE(brenlow::ui::UIManager::Get<brenlow::ui::GlobalBackground>());
    EXPECT_FALSE(brenlow::ui::UIManager::Get<brenlow::ui::GlobalBackground>()->IsShowed());
    // The wiring gave the play controller its loader, and the ordered start ran each service once.
    ASSERT_TRUE(main->GamePlayController());
    EXPECT_TRUE(main->GamePlayController()->DLCLoader());
    EXPECT_EQ(CountLines("[ServicesInitializer] service: YandexAppMetrciaManager; init secs:"), 1);
    EXPECT_EQ(CountLines("[ServicesInitializer] service: GameEventsAnalyticsManager; init secs:"), 1);
    EXPECT_EQ(CountLines("[ServicesInitializer] service: AdsManager; init secs:"), 1);
    EXPECT_EQ(CountLines("\"EventName\":\"level_start\""), 1);
    EXPECT_EQ(CountLines("[RootDI]"), 0);  // nothing missing
    // The shipped configuration opens two groups and draws every player into a test or the control:
    // one ab_group_main "add" a group, queued during the state start and sent once the pipeline runs.
    EXPECT_EQ(CountLines("[GameEventsAnalyticsManager::SendEvent] {\"EventName\":\"ab_group_main\",\"Params\":{\"action\":\"add\""), 2);
    // Losing focus reports the session; no ad is on screen.
    engine::World::SendApplicationFocus(false);
    EXPECT_EQ(CountLines("[GameEventsAnalyticsManager::SendEvent] {\"EventName\":\"session\""), 1);
    engine::World::SendApplicationFocus(true);
    // A solved level waits for the next-level button, then moves on to level 2 behind the fader.
    main->GamePlayController()->Finish(brenlow::game::GamePlayController::FinishResults::Success);
    engine::FrameLoop::RunSeconds(2);
    EXPECT_FALSE(main->InLevel());
    EXPECT_EQ(brenlow::game::GlobalGameData::Level(), 1);
    auto* next = engine::FindObjectOfType<brenlow::ui::NextLevelScreen>();
    ASSERT_TRUE(next && next->btn.Get());
    ASSERT_TRUE(next->btn.Get()->IsInteractable());
    next->btn.Get()->onClick.Invoke();
    // Once the fader starts to uncover the next level, the last level's panel is gone from behind it.
    auto* fader = brenlow::ui::UIManager::Get<brenlow::ui::GlobalBackground>();
    int uncoveringFrames = 0;
    for (int i = 0; i < 600 && !main->InLevel(); ++i) {
        engine::FrameLoop::RunFrames(1);
        if (fader->IsShowed()) continue;
        ++uncoveringFrames;
        EXPECT_FALSE(next->GetGameObject()->ActiveInHierarchy()) << "frame " << i << " of the change";
    }
    EXPECT_GT(uncoveringFrames, 0);
    EXPECT_TRUE(main->InLevel());
    EXPECT_EQ(brenlow::game::GlobalGameData::Level(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("bernlow_quarrow_level"), 2);
}

// The scene holds each screen once, as the canvas built it, and the services reach the canvas's views:
// the loader its need-load popup and preloader, the network watch its sliding panel.
TEST_F(MainSceneTest, EachScreenExistsOnceAndTheServicesReachTheCanvasViews) {
    engine::SceneManager::LoadSceneAsync("main");
    for (int i = 0; i < 10 && !brenlow::ui::UIManager::Instance(); ++i) engine::FrameLoop::RunFrames(1);
    ASSERT_TRUE(brenlow::ui::UIManager::Instance());
    engine::FrameLoop::RunFrames(2);
    const auto popups = engine::FindObjectsOfType<brenlow::ui::NeedLoadLevelScreen>(true);
    ASSERT_EQ(popups.size(), 1u) << "one need-load popup, the one the canvas built";
    EXPECT_EQ(engine::FindObjectsOfType<brenlow::ui::CheckInternetWarningScreen>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<brenlow::ui::NoConnectionPanel>(true).size(), 1u);
    EXPECT_EQ(brenlow::ui::UIManager::GetNeedLoadLevelScreen(), popups[0]);
    EXPECT_EQ(brenlow::services::DLCLoader::NeedLoadPopup(), static_cast<brenlow::services::INeedLoadPopup*>(popups[0]));
    EXPECT_EQ(brenlow::services::DLCLoader::ProgressView(),
              static_cast<brenlow::services::IDownloadProgressView*>(brenlow::ui::UIManager::GetPreloaderScreen()));
    ASSERT_TRUE(brenlow::services::InternetChecker::instance);
    auto* panel = brenlow::ui::UIManager::Get<brenlow::ui::NoConnectionPanel>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(brenlow::services::InternetChecker::instance->checkConnectionPanel.Get(),
              static_cast<engine::RectTransform*>(panel->GetTransform()));
    EXPECT_EQ(brenlow::services::InternetChecker::instance->checkConnectionPanelText.Get(), panel->text.Get());
}

TEST_F(MainSceneTest, BrokenConfigurationShowsItsReasonInsteadOfTheFirstLevel) {
    // A package that is the shipped one except for its configuration.
    const auto package = mRoot / "package";
    std::filesystem::create_directories(package / "assets/platforms/android");
    const std::filesystem::path shipped = std::filesystem::path(QUARROW_SOURCE_DIR) / "assets";
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        if (entry.path().filename() != "platforms") std::filesystem::create_symlink(entry.path(), package / "assets" / entry.path().filename());
    }
    std::filesystem::create_symlink(shipped / "platforms/android/diffs", package / "assets/platforms/android/diffs");
    std::ofstream(package / "assets/platforms/android/GameConfig.json")
        << R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 0, "CohortAllTypes_UsersPercentage": 30})";
    engine::Application::SetDataPath(package.string());

    engine::SceneManager::LoadSceneAsync("startup");
    MainController* main = nullptr;
    for (int i = 0; i < 600 && !(main && main->StartRefused()); ++i) {
        engine::FrameLoop::RunFrames(1);
        if (!main) main = engine::FindObjectOfType<MainController>();
    }
    ASSERT_TRUE(main && main->StartRefused());
    engine::FrameLoop::RunSeconds(1);
    auto* popup = brenlow::ui::UIManager::GetInfoPopupScreen();
    ASSERT_TRUE(popup && popup->descrText.Get());
    EXPECT_TRUE(popup->GetGameObject()->ActiveInHierarchy());
    EXPECT_NE(popup->descrText.Get()->text.find("CohortMainParamsCount is 0"), std::string::npos) << popup->descrText.Get()->text;
    EXPECT_FALSE(brenlow::ui::UIManager::Get<brenlow::ui::GlobalBackground>()->IsShowed());  // the reason is not covered
    EXPECT_FALSE(brenlow::ui::GamePrestartScreen::Instance());
    EXPECT_FALSE(main->InLevel());
    EXPECT_EQ(main->GamePlayController()->StartedCount(), 0);
}

// The start-up's cohort draw reaches AppMetrica as ab_group_main through the event the game state
// raises and the pipeline listens to from its Awake, before the start-up routine draws: the groups
// drawn on a fresh install; after an update of the application or of the configuration the groups
// given up and then the new ones; nothing when the same version starts again.
struct CohortStart {
    const char* name;
    bool installed;        // a previous run stored its version and groups
    const char* appVersion;  // stored application version (the build's is 1.0.0)
    int configVersionStep;   // stored configuration version: the shipped one plus this
    bool redrawn;
};

void PrintTo(const CohortStart& c, std::ostream* os) { *os << c.name; }

class MainSceneCohortTest : public MainSceneTest, public ::testing::WithParamInterface<CohortStart> {};

TEST_P(MainSceneCohortTest, AbGroupMainReachesAppMetrica) {
    const CohortStart& c = GetParam();
    if (c.installed) {
        ASSERT_TRUE(brenlow::game::GlobalGameData::cfg());
        engine::PlayerPrefs::SetString("brenlow_quarrow_app_ver", c.appVersion);
        engine::PlayerPrefs::SetInt("brenlow_quarrow_ver",
                                    brenlow::game::GlobalGameData::cfg()->ConfigVersion + c.configVersionStep);
        // Drawn last time into the rate-popup test as B, next to the daily-hint group.
        engine::PlayerPrefs::SetString("brenlow_vellit2_cohortmain_availablegroups", "3;15");
        engine::PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_selectedgroup", 3);
        engine::PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_type", 0);
        engine::PlayerPrefs::Save();
    }
    engine::SceneManager::LoadSceneAsync("startup");
    MainController* main = nullptr;
    for (int i = 0; i < 600 && !(main && main->InLevel()); ++i) {
        engine::FrameLoop::RunFrames(1);
        if (!main) main = engine::FindObjectOfType<MainController>();
    }
    ASSERT_TRUE(main && main->InLevel());

    std::vector<std::string> removed, added;
    for (const std::string& line : Lines("[GameEventsAnalyticsManager::SendEvent] {\"EventName\":\"ab_group_main\"")) {
        const auto at = line.find("\"ab_group_main_name\":\"");
        ASSERT_NE(at, std::string::npos) << line;
        const std::string name = line.substr(at + 22, line.find('"', at + 22) - (at + 22));
        (line.find("\"action\":\"remove\"") != std::string::npos ? removed : added).push_back(name);
    }
    // Every one of them was handed to the AppMetrica sink.
    EXPECT_EQ(CountLines("[yandex] ab_group_main event; paramval: "), static_cast<int>(removed.size() + added.size()));
    if (!c.redrawn) {
        EXPECT_TRUE(removed.empty());
        EXPECT_TRUE(added.empty());
        EXPECT_EQ(brenlow::game::GlobalGameData::AvailableCohortGroupString(), "RatePopupShowLevel_group:B/FreeHintEveryDay_group:A");
        return;
    }
    if (c.installed) {
        EXPECT_EQ(removed, (std::vector<std::string>{"ratepopupshowlevel_group:b", "freehinteveryday_group:a"}));
    } else {
        EXPECT_TRUE(removed.empty());
    }
    // The shipped configuration opens two groups and draws every player into a test or the control.
    ASSERT_EQ(added.size(), 2u);
    std::string drawn;
    for (const std::string& name : added) drawn += (drawn.empty() ? "" : "/") + name;
    std::string expected = brenlow::game::GlobalGameData::AvailableCohortGroupString();
    std::transform(expected.begin(), expected.end(), expected.begin(), [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_EQ(drawn, expected);
}

INSTANTIATE_TEST_SUITE_P(Starts, MainSceneCohortTest,
                         ::testing::Values(CohortStart{"FreshInstall", false, "", 0, true},
                                           CohortStart{"ApplicationUpdated", true, "0.9.0", 0, true},
                                           CohortStart{"ConfigurationUpdated", true, "1.0.0", 1, true},
                                           CohortStart{"SameVersion", true, "1.0.0", 0, false}),
                         [](const ::testing::TestParamInfo<CohortStart>& info) { return std::string(info.param.name); });

}  // namespace
