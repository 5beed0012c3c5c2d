#include "services/DLCLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "ui/SliderFillImageControl2.h"
#include "game/state/GlobalGameData.h"
#include "services/DLCLoadSceneWorker.h"
#include "services/IDownloadProgressView.h"
#include "services/INeedLoadPopup.h"
#include "tests/game/services/ServicesFixture.h"
#include "ui/BaseScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace services_test {
namespace {

using brenlow::game::GlobalGameData;
using brenlow::services::DLCLoader;
using brenlow::services::DLCLoadSceneWorker;
using quarrow::test::Fault;
using quarrow::test::FaultKind;

std::string ServerPath(const std::string& scene) { return "/StreamingAssets/Android/bundles/scenes/" + scene; }

/// A need-load popup and a progress view that only write down what the loader asks of them; the
/// popup's OK is `Ok()`. The loader sees them only through the services interfaces.
class RecordingDownloadScreens : public engine::Behaviour,
                                 public brenlow::services::INeedLoadPopup,
                                 public brenlow::services::IDownloadProgressView {
public:
    using Action = std::function<void()>;
    std::vector<std::string> calls;
    Action ok;
    int lastPercent = -1;

    void ShowForDLC(Action okClickCallback) override { calls.push_back("popup show"), ok = std::move(okClickCallback); }
    void ShowWindowOnly(Action okClickCallback) override {
        calls.push_back("popup window in"), ok = std::move(okClickCallback);
    }
    void HideWindowOnly(Action complete) override { calls.push_back("popup window out"), complete(); }
    void ShowProgress(float, float) override { calls.push_back("progress show"); }
    void SetProgressValue(int percent) override { lastPercent = percent; }
    // One Hide for both roles: the loader hides the progress view after each attempt and the popup at the end.
    void Hide(Action complete) override { calls.push_back("hide"), complete(); }
    void Ok() {
        Action a = ok;
        if (a) a();
    }
};

/// The shipped configuration and catalogue with downloads from level B = 20 (C = 3, A = 5), the
/// server holding every downloadable scene of levels 16..25, and the game state set up.
class DLCLoaderTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Clock::UseSimulated(638000000000000000LL);
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        brenlow::ui::BaseScreen::ClearActivePopups();
        const fs::path platform = mRoot / "package/assets/platforms/android";
        fs::create_directories(platform);
        fs::copy(fs::path(QUARROW_SOURCE_DIR) / "assets/platforms/android/diffs", platform / "diffs",
                 fs::copy_options::recursive);
        for (int lvl = 18; lvl <= 25; ++lvl) {
            const std::string scene = SceneOf(lvl);
            fs::copy_file(RepoServerScenes() / scene, ServerScenes() / scene);
            fs::copy_file(RepoServerScenes() / (scene + ".manifest"), ServerScenes() / (scene + ".manifest"));
        }
    }
    void TearDown() override {
        for (engine::GameObject* go : mObjects) engine::DestroyImmediate(go);
        brenlow::ui::BaseScreen::ClearActivePopups();
        GlobalGameData::ResetState();
        engine::PlayerPrefs::DeleteAll();
        ServicesFixture::TearDown();
    }

    // Writes the configuration with `changes` over the shipped one and sets the game state up.
    void InitState(const nlohmann::json& changes = nlohmann::json::object()) {
        nlohmann::json config = nlohmann::json::parse(
            ReadFile(fs::path(QUARROW_SOURCE_DIR) / "assets/platforms/android/GameConfig.json"));
        config["DLC_Active"] = 1;
        config["DLC_ScenesBeginLoadAtLevel"] = 20;
        config["DLC_ScenesToCache"] = 3;
        config["DLC_ScenesToCacheAfterDLCLevel"] = 5;
        config.merge_patch(changes);
        std::ofstream(mRoot / "package/assets/platforms/android/GameConfig.json") << config.dump();
        bool done = false;
        GlobalGameData::Init([&done] { done = true; });
        ASSERT_TRUE(RunUntil([&done] { return done; }));
        ASSERT_EQ(GlobalGameData::ConfigError(), "");
    }
    static std::string SceneOf(int lvl) {
        static const char* names[] = {"lvl_016_cat", "lvl_017_letter_s", "lvl_018_maze",     "lvl_019_boat",
                                      "lvl_020_letter_b", "lvl_021_comb", "lvl_022_key",   "lvl_023_snowflake",
                                      "lvl_024_wave", "lvl_025_mushroom"};
        return names[lvl - 16];
    }
    DLCLoader* MakeLoader() {
        engine::GameObject* go = engine::GameObject::Create("DLCLoader");
        mObjects.push_back(go);
        return go->AddComponent<DLCLoader>();
    }
    // The interface: building it registers its need-load popup and preloader with the loader.
    brenlow::ui::NeedLoadLevelScreen* MakeInterface() {
        const auto canvas = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        mObjects.push_back(canvas.root);
        return canvas.Get<brenlow::ui::NeedLoadLevelScreen>();
    }
    // The popup is up with its window fully in (not shrunk away, not animating).
    static bool Shown(brenlow::ui::BaseScreen* s) {
        return s->GetGameObject()->ActiveSelf() && !s->IsAnimating() && s->windowRt.Get()->LocalScale().x > 0.999f;
    }
    static void TapOK(brenlow::ui::NeedLoadLevelScreen* popup) { popup->okBtn.Get()->onClick.Invoke(); }
    std::vector<std::string> DLCFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(DLCScenes())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<engine::GameObject*> mObjects;
};

// With B = 20, C = 3 and A = 5 the queue fetches C levels ahead before B − 1 and the whole window after.
TEST_F(DLCLoaderTest, QueueFollowsTheLevelAheadOfThePlayer) {
    InitState();
    const struct {
        std::vector<int> levels;
        std::vector<int> queue;
    } cases[] = {
        {{16}, {}},
        {{17}, {20}},
        {{19}, {20, 21, 22, 23}},
        {{17, 18, 19}, {20, 21, 22, 23}},
        {{19, 19, 20}, {20, 21, 22, 23, 24}},
    };
    for (const auto& c : cases) {
        GlobalGameData::SetLevel(c.levels.front());
        DLCLoader* loader = MakeLoader();
        for (std::size_t i = 1; i < c.levels.size(); ++i) GlobalGameData::SetLevel(c.levels[i]);
        EXPECT_EQ(loader->LoadScenesQueue(), c.queue) << "levels ending at " << c.levels.back();
        engine::DestroyImmediate(mObjects.back());
        mObjects.pop_back();
    }
}

TEST_F(DLCLoaderTest, NothingIsQueuedOrHeldWhenDownloadsAreOff) {
    InitState({{"DLC_Active", 0}});
    GlobalGameData::SetLevel(19);
    DLCLoader* loader = MakeLoader();
    EXPECT_TRUE(loader->LoadScenesQueue().empty());
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(22, [&complete] { complete = true; });
    EXPECT_TRUE(complete);
    RunFor(2);
    EXPECT_EQ(mServer->TotalRequests(), 0);
}

TEST_F(DLCLoaderTest, LevelsBelowTheFirstDownloadedOneNeverHoldTheLoop) {
    InitState();
    GlobalGameData::SetLevel(19);
    DLCLoader* loader = MakeLoader();
    MakeInterface();
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(19, [&complete] { complete = true; });
    EXPECT_TRUE(complete);
    EXPECT_FALSE(brenlow::ui::UIManager::GetNeedLoadLevelScreen()->GetGameObject()->ActiveSelf());
}

// In a later pass the level counts within the pass: absolute 115 is shipped, absolute 120 is downloaded.
TEST_F(DLCLoaderTest, LaterPassesCountTheLevelWithinThePass) {
    InitState();
    const int max = GlobalGameData::MaxLoopLevel();
    GlobalGameData::SetLevel(max + 15);
    DLCLoader* loader = MakeLoader();
    brenlow::ui::NeedLoadLevelScreen* popup = MakeInterface();
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(max + 15, [&complete] { complete = true; });
    EXPECT_TRUE(complete);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());

    GlobalGameData::SetLevel(max + 20);
    complete = false;
    loader->CheckNeedLoadSceneLogic(max + 20, [&complete] { complete = true; });
    EXPECT_FALSE(complete);
    ASSERT_TRUE(RunUntil([popup] { return Shown(popup); }));
    TapOK(popup);
    ASSERT_TRUE(RunUntil([&complete] { return complete; }));
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(max + 20));
    EXPECT_TRUE(fs::exists(DLCScenes() / SceneOf(20)));
}

TEST_F(DLCLoaderTest, TheBackgroundQueueFetchesEveryQueuedSceneOnce) {
    InitState();
    GlobalGameData::SetLevel(19);
    DLCLoader* loader = MakeLoader();
    ASSERT_TRUE(RunUntil([loader] { return loader->LoadScenesQueue().empty(); }));
    for (int lvl = 20; lvl <= 23; ++lvl) {
        EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(lvl)) << lvl;
        EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(lvl))), 1) << lvl;
        EXPECT_EQ(ReadFile(DLCScenes() / SceneOf(lvl)), ReadFile(ServerScenes() / SceneOf(lvl)));
    }
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(24));
}

// A failing level is retried 5 s later and never skipped: the levels behind it wait.
TEST_F(DLCLoaderTest, TheQueueRetriesAFailingLevelWithoutSkippingIt) {
    InitState();
    mServer->SetFault(ServerPath(SceneOf(20)), Fault::NotFound());
    GlobalGameData::SetLevel(17);
    DLCLoader* loader = MakeLoader();
    RunFor(14);
    EXPECT_EQ(loader->LoadScenesQueue(), std::vector<int>{20});
    EXPECT_GE(mServer->RequestCount(ServerPath(SceneOf(20))), 6);  // two rounds of three attempts
    GlobalGameData::SetLevel(18);
    RunFor(3);
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(21));
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(21))), 0);
    mServer->ClearFaults();
    ASSERT_TRUE(RunUntil([loader] { return loader->LoadScenesQueue().empty(); }));
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(20));
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(21));
}

TEST_F(DLCLoaderTest, TwoRequestsForOneLevelShareOneWorker) {
    InitState();
    mServer->SetFault(ServerPath(SceneOf(20)), Fault::Delayed(200));
    std::vector<std::string> calls;
    DLCLoadSceneWorker::DownloadBundle(20, [&calls](bool ok) { calls.push_back(std::string("first ") + (ok ? "ok" : "failed")); });
    DLCLoadSceneWorker::DownloadBundle(20, [&calls](bool ok) { calls.push_back(std::string("second ") + (ok ? "ok" : "failed")); });
    ASSERT_EQ(DLCLoadSceneWorker::ActiveWorkers().size(), 1u);
    EXPECT_EQ(DLCLoadSceneWorker::ActiveWorkers().front()->CallbackCount(), 2u);
    ASSERT_TRUE(RunUntil([&calls] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"first ok", "second ok"}));
    EXPECT_TRUE(DLCLoadSceneWorker::ActiveWorkers().empty());
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20))), 1);
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20)) + ".manifest"), 1);
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(20));
}

TEST_F(DLCLoaderTest, ProgressReachesOneOnceBothFilesAreWritten) {
    InitState();
    std::vector<float> progress;
    DLCLoadSceneWorker::OnLoadProgressChangedEvent.Add(&progress, [&progress](int level, float p) {
        if (level == 21) progress.push_back(p);
    });
    bool onDiskAtOne = false;
    DLCLoadSceneWorker::OnLoadProgressChangedEvent.Add(&onDiskAtOne, [&onDiskAtOne](int level, float p) {
        if (level == 21 && p == 1.0f) onDiskAtOne = DLCLoadSceneWorker::IsSceneOnDisk(21);
    });
    bool done = false;
    DLCLoadSceneWorker::DownloadBundle(21, [&done](bool) { done = true; });
    ASSERT_TRUE(RunUntil([&done] { return done; }));
    DLCLoadSceneWorker::OnLoadProgressChangedEvent.Remove(&progress);
    DLCLoadSceneWorker::OnLoadProgressChangedEvent.Remove(&onDiskAtOne);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(onDiskAtOne);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

// The server closes the connection halfway through the bundle: the attempt is retried, and no torn file
// ever appears under a real name.
TEST_F(DLCLoaderTest, AConnectionDroppedMidBundleIsRetriedAndLeavesNothingTorn) {
    InitState();
    const std::string bundle = ServerPath(SceneOf(22));
    mServer->SetFault(bundle + ".manifest", Fault::Of(FaultKind::None));
    mServer->SetFault(bundle, Fault::Truncated().Times(1));
    bool result = false, done = false;
    DLCLoadSceneWorker::DownloadBundle(22, [&](bool ok) { result = ok, done = true; });
    ASSERT_TRUE(RunUntil([&done] { return done; }));
    EXPECT_TRUE(result);
    EXPECT_EQ(mServer->RequestCount(bundle), 2);
    EXPECT_EQ(ReadFile(DLCScenes() / SceneOf(22)), ReadFile(ServerScenes() / SceneOf(22)));
    EXPECT_EQ(ReadFile(DLCScenes() / (SceneOf(22) + ".manifest")), ReadFile(ServerScenes() / (SceneOf(22) + ".manifest")));
    EXPECT_EQ(DLCFiles(), (std::vector<std::string>{SceneOf(22), SceneOf(22) + ".manifest"}));

    // Every attempt dropped: the download fails and the folder holds nothing of the scene.
    mServer->SetFault(ServerPath(SceneOf(23)) + ".manifest", Fault::Of(FaultKind::None));
    mServer->SetFault(ServerPath(SceneOf(23)), Fault::Truncated());
    done = false;
    DLCLoadSceneWorker::DownloadBundle(23, [&](bool ok) { result = ok, done = true; });
    ASSERT_TRUE(RunUntil([&done] { return done; }));
    EXPECT_FALSE(result);
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(23))), 3);
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(23));
    EXPECT_EQ(DLCFiles(), (std::vector<std::string>{SceneOf(22), SceneOf(22) + ".manifest"}));
    EXPECT_EQ(LinesStartingWith("[DLC_LOADER bundle not loaded!!!]bundles/scenes/" + SceneOf(23)).size(), 1u);
}

// Only plain files directly inside bundles/scenes go, and at loop-relative level 1 only those of no scene.
TEST_F(DLCLoaderTest, PruningDeletesOnlyPassedAndUnknownScenesInsideTheScenesFolder) {
    InitState();
    fs::create_directories(DLCScenes() / "keep_dir");
    const std::vector<std::string> files = {SceneOf(16), SceneOf(16) + ".manifest", SceneOf(18), SceneOf(18) + ".manifest",
                                            SceneOf(20), "stray_file", "old_scene.manifest"};
    for (const auto& f : files) std::ofstream(DLCScenes() / f) << "x";
    std::ofstream(DLCScenes() / "keep_dir/inner") << "x";
    std::ofstream(DLCScenes().parent_path() / "outside") << "x";

    GlobalGameData::SetLevel(1);
    DLCLoadSceneWorker::PruneOldLevels();
    EXPECT_EQ(DLCFiles(), (std::vector<std::string>{"keep_dir", SceneOf(16), SceneOf(16) + ".manifest", SceneOf(18),
                                                    SceneOf(18) + ".manifest", SceneOf(20)}));
    EXPECT_EQ(LinesStartingWith("[DLCLoadSceneWorker] File deleted: ").size(), 2u);

    // In the second pass loop-relative level 19 (absolute 119) has passed 16 and 18, not 20.
    GlobalGameData::SetLevel(GlobalGameData::MaxLoopLevel() + 19);
    DLCLoadSceneWorker::PruneOldLevels();
    EXPECT_EQ(DLCFiles(), (std::vector<std::string>{"keep_dir", SceneOf(20)}));
    EXPECT_TRUE(fs::exists(DLCScenes() / "keep_dir/inner"));
    EXPECT_TRUE(fs::exists(DLCScenes().parent_path() / "outside"));
}

TEST_F(DLCLoaderTest, ASceneCountsAsOnDiskOnlyWithBothFiles) {
    InitState();
    fs::create_directories(DLCScenes());
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(20));
    std::ofstream(DLCScenes() / SceneOf(20)) << "x";
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(20));
    std::ofstream(DLCScenes() / (SceneOf(21) + ".manifest")) << "x";
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(21));
    std::ofstream(DLCScenes() / (SceneOf(20) + ".manifest")) << "x";
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(20));
}

// The popup waits for OK; meanwhile the background queue brings the scene; after the tap the routine
// finds it on disk and hides the popup without downloading again.
TEST_F(DLCLoaderTest, ASceneArrivingThroughTheQueueWhileThePopupWaitsIsNotFetchedAgain) {
    InitState();
    GlobalGameData::SetLevel(19);
    DLCLoader* loader = MakeLoader();
    brenlow::ui::NeedLoadLevelScreen* popup = MakeInterface();
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(20, [&complete] { complete = true; });
    EXPECT_FALSE(complete);
    ASSERT_TRUE(RunUntil([] { return DLCLoadSceneWorker::IsSceneOnDisk(20); }));
    RunFor(1);
    EXPECT_TRUE(Shown(popup));
    EXPECT_FALSE(complete);
    TapOK(popup);
    ASSERT_TRUE(RunUntil([&complete] { return complete; }));
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20))), 1);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}

// The player reaches the level while the queue is still fetching it: OK joins the running download and the
// preloader's slider follows it to 100 %.
TEST_F(DLCLoaderTest, OKWhileTheQueueDownloadsTheLevelJoinsTheRunningWorker) {
    InitState();
    mServer->SetFault(ServerPath(SceneOf(20)), Fault::Trickle(4000));
    mServer->SetFault(ServerPath(SceneOf(20)) + ".manifest", Fault::Of(FaultKind::None));
    GlobalGameData::SetLevel(19);
    DLCLoader* loader = MakeLoader();
    brenlow::ui::NeedLoadLevelScreen* popup = MakeInterface();
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(20, [&complete] { complete = true; });
    ASSERT_TRUE(RunUntil([] { return !DLCLoadSceneWorker::ActiveWorkers().empty(); }));
    ASSERT_TRUE(RunUntil([popup] { return Shown(popup); }));
    TapOK(popup);
    ASSERT_TRUE(RunUntil([] {
        return !DLCLoadSceneWorker::ActiveWorkers().empty() && DLCLoadSceneWorker::ActiveWorkers().front()->CallbackCount() == 2;
    }));
    EXPECT_EQ(DLCLoadSceneWorker::ActiveWorkers().size(), 1u);
    brenlow::ui::PreloaderScreen* preloader = brenlow::ui::UIManager::GetPreloaderScreen();
    engine::Slider* slider = preloader->progressSlider.Get()->GetGameObject()->GetComponent<engine::Slider>();
    float lastSeen = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (preloader->progressSlider.Get()->GetGameObject()->ActiveInHierarchy() && slider) lastSeen = slider->Value();
        return complete;
    }));
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20))), 1);
    EXPECT_GT(lastSeen, 0.0f);
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}

// The server is down for the level: each OK is one more attempt, the window comes back after a failure,
// and the loop goes on once the server answers again.
TEST_F(DLCLoaderTest, TheLoopStaysOnTheLevelUntilADownloadAfterOKSucceeds) {
    InitState();
    mServer->SetFault("/StreamingAssets/", Fault::ServerError());
    GlobalGameData::SetLevel(22);
    DLCLoader* loader = MakeLoader();
    brenlow::ui::NeedLoadLevelScreen* popup = MakeInterface();
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(22, [&complete] { complete = true; });
    ASSERT_TRUE(RunUntil([popup] { return Shown(popup); }));
    const int before = mServer->RequestCount(ServerPath(SceneOf(22)));
    TapOK(popup);
    ASSERT_TRUE(RunUntil([&] { return mServer->RequestCount(ServerPath(SceneOf(22))) >= before + 3 && Shown(popup); }));
    EXPECT_FALSE(complete);
    EXPECT_TRUE(popup->GetGameObject()->ActiveSelf());

    mServer->ClearFaults();
    TapOK(popup);
    ASSERT_TRUE(RunUntil([&complete] { return complete; }));
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(22));
    EXPECT_FALSE(popup->GetGameObject()->ActiveSelf());
}

// The loader drives whatever the interface registered, through the services interfaces alone (levels
// 24 and 25 lie outside the background queue): the popup waits for OK, each attempt shows the progress;
// once the registered screens are gone the loader goes on without them.
TEST_F(DLCLoaderTest, TheLoaderDrivesTheRegisteredPopupAndProgressViewAndCopesWithoutThem) {
    InitState();
    GlobalGameData::SetLevel(19);
    engine::GameObject* go = engine::GameObject::Create("RecordingDownloadScreens");
    mObjects.push_back(go);
    auto* screens = go->AddComponent<RecordingDownloadScreens>();
    DLCLoader::SetNeedLoadPopup(screens);
    DLCLoader::SetProgressView(screens);
    ASSERT_EQ(DLCLoader::NeedLoadPopup(), screens);
    DLCLoader* loader = MakeLoader();
    mServer->SetFault("/StreamingAssets/", Fault::ServerError());
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(24, [&complete] { complete = true; });
    RunFor(2);
    EXPECT_EQ(screens->calls, std::vector<std::string>{"popup show"}) << "nothing happens before OK";
    screens->Ok();
    ASSERT_TRUE(RunUntil([&] { return screens->calls.size() >= 5; }));
    EXPECT_EQ(screens->calls, (std::vector<std::string>{"popup show", "popup window out", "progress show", "hide",
                                                        "popup window in"}));
    EXPECT_FALSE(complete);

    mServer->ClearFaults();
    screens->Ok();
    ASSERT_TRUE(RunUntil([&complete] { return complete; }));
    EXPECT_EQ(screens->calls.back(), "hide");
    EXPECT_EQ(screens->lastPercent, 100);

    // The registered screens are gone: the loader holds no stale pointer and fetches on its own.
    engine::DestroyImmediate(go);
    mObjects.erase(std::find(mObjects.begin(), mObjects.end(), go));
    EXPECT_EQ(DLCLoader::NeedLoadPopup(), nullptr);
    EXPECT_EQ(DLCLoader::ProgressView(), nullptr);
    complete = false;
    ASSERT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(25));
    loader->CheckNeedLoadSceneLogic(25, [&complete] { complete = true; });
    ASSERT_TRUE(RunUntil([&complete] { return complete; }));
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(25));
}

TEST_F(DLCLoaderTest, LoadSceneOpensDownloadedLevelsFromTheDownloadFolderAndOthersFromThePackage) {
    InitState();
    DLCLoader* loader = MakeLoader();
    bool fetched = false;
    DLCLoadSceneWorker::DownloadBundle(20, [&fetched](bool ok) { fetched = ok; });
    ASSERT_TRUE(RunUntil([&fetched] { return fetched; }));
    struct Case {
        int lvl;
        std::string scene;
        bool expectAsset;
    };
    for (const Case& c : {Case{20, SceneOf(20), true}, Case{1, "lvl_001_ball", true}, Case{21, SceneOf(21), false},
                          Case{2, "../lvl_002_bone", false}}) {
        brenlow::game::LevelDiff entry;
        entry.lvl = c.lvl;
        entry.scene = c.scene;
        bool called = false;
        std::shared_ptr<engine::PrefabAsset> asset;
        loader->LoadScene(entry, [&](std::shared_ptr<engine::PrefabAsset> a) { asset = std::move(a), called = true; });
        ASSERT_TRUE(RunUntil([&called] { return called; })) << c.scene;
        EXPECT_EQ(asset != nullptr, c.expectAsset) << c.scene;
    }
    EXPECT_EQ(LinesStartingWith("[TRYING LOADING SCENE]scenes/lvl_020_letter_b").size(), 1u);
}

}  // namespace
}  // namespace services_test
