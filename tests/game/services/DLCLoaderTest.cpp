#include "tests/game/services/DLCLoaderFixture.h"

#include <algorithm>

#include "engine/bundles/BundleManifest.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "ui/SliderFillImageControl2.h"
#include "services/IDownloadProgressView.h"
#include "services/INeedLoadPopup.h"

namespace services_test {
namespace {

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

// Past the last distinct level the catalogue starts again: the queue judges a level by its number
// within its pass, never asks the server for a packaged scene, and fetches a later pass's downloadable
// levels ahead just as in the first.
TEST_F(DLCLoaderTest, LaterPassesQueueAndFetchOnlyDownloadableLevelsAhead) {
    InitState();
    const int max = GlobalGameData::MaxLoopLevel();
    ASSERT_GE(max, 30);
    const struct {
        std::vector<int> levels;
        std::vector<int> queue;
    } cases[] = {
        {{max - 1, max}, {max}},  // the next pass begins with packaged scenes
        {{max + 1}, {}},
        {{max + 16}, {}},
        {{max + 17}, {max + 20}},
        {{max + 19}, {max + 20, max + 21, max + 22, max + 23}},
        {{2 * max + 19}, {2 * max + 20, 2 * max + 21, 2 * max + 22, 2 * max + 23}},
    };
    for (const auto& c : cases) {
        GlobalGameData::SetLevel(c.levels.front());
        DLCLoader* loader = MakeLoader();
        for (std::size_t i = 1; i < c.levels.size(); ++i) GlobalGameData::SetLevel(c.levels[i]);
        EXPECT_EQ(loader->LoadScenesQueue(), c.queue) << "levels ending at " << c.levels.back();
        engine::DestroyImmediate(mObjects.back());
        mObjects.pop_back();
    }

    std::vector<std::string> asked;
    engine::WebRequestManager::SetRequestObserver(
        [&asked](const std::string&, const std::string& url) { asked.push_back(url); });
    GlobalGameData::SetLevel(max + 19);
    DLCLoader* loader = MakeLoader();
    MakeInterface();
    ASSERT_TRUE(RunUntil([loader] { return loader->LoadScenesQueue().empty(); }));
    bool packagedComplete = false;
    loader->CheckNeedLoadSceneLogic(max + 5, [&packagedComplete] { packagedComplete = true; });
    EXPECT_TRUE(packagedComplete) << "a packaged level of a later pass never holds the loop";
    bool downloadedComplete = false;
    loader->CheckNeedLoadSceneLogic(max + 20, [&downloadedComplete] { downloadedComplete = true; });
    EXPECT_TRUE(downloadedComplete) << "fetched ahead, the level goes on at once";
    engine::WebRequestManager::SetRequestObserver({});
    for (int lvl = max + 20; lvl <= max + 23; ++lvl) EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(lvl)) << lvl;
    ASSERT_FALSE(asked.empty());
    for (const std::string& url : asked) {
        std::string scene = url.substr(url.rfind('/') + 1);
        if (scene.ends_with(".manifest")) scene.resize(scene.size() - 9);
        EXPECT_GE(GlobalGameData::GetLevelBySceneName(scene), 20) << url;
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
    mServer->SetFault(ServerPath(SceneOf(20)), Fault::NotFound().For(quarrow::test::FaultTarget::Bundles));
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

// Both files, a manifest that reads and a bundle of its size; a pair that cannot be right is removed
// (one line) so that it is fetched again, while a lone bundle (a write cut short) is left for the next
// download to replace.
TEST_F(DLCLoaderTest, ASceneCountsAsOnDiskOnlyWithBothFilesAgreeingInSize) {
    InitState();
    fs::create_directories(DLCScenes());
    const std::string manifest = engine::BundleManifest{1, std::string(64, 'a'), {SceneOf(20)}}.ToText();
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(20));
    std::ofstream(DLCScenes() / SceneOf(20)) << "x";
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(20));
    EXPECT_TRUE(fs::exists(DLCScenes() / SceneOf(20)));
    std::ofstream(DLCScenes() / (SceneOf(21) + ".manifest")) << manifest;
    EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(21));
    std::ofstream(DLCScenes() / (SceneOf(20) + ".manifest")) << manifest;
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(20));

    const struct {
        const char* name;
        std::string bundle, manifest;
    } broken[] = {
        {"manifest is not one", "x", "x"},
        {"bundle shorter than its manifest says", "x", engine::BundleManifest{2, std::string(64, 'a'), {}}.ToText()},
        {"empty bundle", "", manifest},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        std::ofstream(DLCScenes() / SceneOf(22)) << c.bundle;
        std::ofstream(DLCScenes() / (SceneOf(22) + ".manifest")) << c.manifest;
        mLines.clear();
        EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(22));
        EXPECT_FALSE(fs::exists(DLCScenes() / SceneOf(22)));
        EXPECT_FALSE(fs::exists(DLCScenes() / (SceneOf(22) + ".manifest")));
        EXPECT_EQ(LinesStartingWith("[DLCLoadSceneWorker] the downloaded scene " + SceneOf(22) + " is removed").size(), 1u);
        EXPECT_EQ(mLines.size(), 1u);
    }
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
    mServer->SetFault("/StreamingAssets/", Fault::ServerError().For(quarrow::test::FaultTarget::Bundles));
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

// Downloaded levels open from the download folder, the others from the package; a downloaded level
// missing from the folder (or not opening) is fetched again when the server has it.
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
    const std::string notOnServer = GlobalGameData::GetSceneNameByLevel(30);
    ASSERT_FALSE(notOnServer.empty());
    for (const Case& c : {Case{20, SceneOf(20), true}, Case{1, "lvl_001_ball", true}, Case{21, SceneOf(21), true},
                          Case{30, notOnServer, false}, Case{2, "../lvl_002_bone", false}}) {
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
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20))), 1) << "a scene that opens is not fetched again";
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(21))), 1);
    EXPECT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(21));
}

}  // namespace
}  // namespace services_test
