// Downloads against a loopback server that gets everything wrong a real one can: nothing it sends
// counts as on disk unless it is the level's whole, right bundle, and the next healthy download is.
#include "services/DLCLoadSceneWorker.h"

#include <algorithm>
#include <memory>

#include "engine/bundles/BundleManifest.h"
#include "tests/game/services/DLCLoaderFixture.h"

namespace services_test {
namespace {

using quarrow::test::FaultTarget;

class DLCLoadSceneWorkerTest : public DLCLoaderTest {
protected:
    // Runs one download of `level` to its end; its result.
    bool Download(int level) {
        auto result = std::make_shared<int>(-1);
        DLCLoadSceneWorker::DownloadBundle(level, [result](bool ok) { *result = ok ? 1 : 0; });
        EXPECT_TRUE(RunUntil([result] { return *result >= 0; }));
        return *result == 1;
    }
    fs::path Incoming() const { return mRoot / "persistent/brenlow_tavelin_dlc/incoming"; }
    std::size_t IncomingCount() const {
        if (!fs::exists(Incoming())) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(Incoming()), fs::directory_iterator()));
    }
    // "" when the downloaded pair of `level` is right.
    std::string VerifyOnDisk(int level) const {
        const fs::path bundle = DLCScenes() / SceneOf(level);
        const auto manifest = engine::BundleManifest::Parse(ReadFile(bundle.string() + ".manifest"));
        if (!manifest) return "no readable manifest";
        return manifest->VerifyFile(bundle.string(), SceneOf(level));
    }
    bool AnyLineHas(const std::string& part) const {
        return std::any_of(mLines.begin(), mLines.end(), [&part](const LoggedLine& l) { return l.text.find(part) != std::string::npos; });
    }
};

TEST_F(DLCLoadSceneWorkerTest, NothingAFaultyServerSendsCountsAndTheNextHealthyDownloadIsRight) {
    InitState();
    const std::string scene = SceneOf(20);
    struct Case {
        const char* name;
        Fault fault;
        const char* reason;  // a part of the line that tells what was wrong ("" when curl's words vary)
    };
    const Case cases[] = {
        {"404", Fault::NotFound(), "HTTP status 404"},
        {"500", Fault::ServerError(), "HTTP status 500"},
        {"reset", Fault::Reset(), ""},
        {"dropped", Fault::Dropped(), ""},
        {"length announced, half sent", Fault::Truncated(), ""},
        {"half sent without a length", Fault::CutWithoutLength(), "manifest"},
        {"short length", Fault::ShortLength(), "manifest"},
        {"captive portal page", Fault::Html(), "manifest"},
        {"another level's file", Fault::Other(SceneOf(21)), "manifest"},
        {"1 GiB announced", Fault::Huge(1LL << 30, true), "over its limit"},
        {"1 GiB without a length", Fault::Huge(1LL << 30, false), "grew past its limit"},
    };
    for (const FaultTarget target : {FaultTarget::Manifests, FaultTarget::Bundles}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (target == FaultTarget::Manifests ? " on the manifest" : " on the bundle"));
            mServer->SetFault("/StreamingAssets/", c.fault.For(target));
            mLines.clear();
            EXPECT_FALSE(Download(20));
            EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(20));
            EXPECT_FALSE(fs::exists(DLCScenes() / scene));
            EXPECT_FALSE(fs::exists(DLCScenes() / (scene + ".manifest")));
            EXPECT_EQ(IncomingCount(), 0u);
            EXPECT_EQ(LinesStartingWith("[DLC_LOADER bundle not loaded!!!]bundles/scenes/" + scene).size(), 1u);
            if (*c.reason) {
                EXPECT_TRUE(AnyLineHas(c.reason)) << "no line says why (\"" << c.reason << "\")";
            }
            mServer->ClearFaults();
            EXPECT_TRUE(Download(20));
            EXPECT_EQ(VerifyOnDisk(20), "");
            EXPECT_EQ(ReadFile(DLCScenes() / scene), ReadFile(ServerScenes() / scene));
            DLCLoadSceneWorker::RemoveScene(scene);
        }
    }
    // A consistent pair of another level, and a manifest that is not one.
    const struct {
        const char* name;
        Fault fault;
        const char* reason;
    } whole[] = {
        {"another level's pair", Fault::Other(SceneOf(21)), "no asset named "},
        {"garbled manifest", *Fault::Mode("badmanifest"), "the manifest of "},
    };
    for (const auto& c : whole) {
        SCOPED_TRACE(c.name);
        mServer->SetFault("/StreamingAssets/", c.fault);
        mLines.clear();
        EXPECT_FALSE(Download(20));
        EXPECT_FALSE(DLCLoadSceneWorker::IsSceneOnDisk(20));
        EXPECT_TRUE(AnyLineHas(c.reason));
        mServer->ClearFaults();
        EXPECT_TRUE(Download(20));
        EXPECT_EQ(VerifyOnDisk(20), "");
        DLCLoadSceneWorker::RemoveScene(scene);
    }
}

// 500 for the first three requests of each file: the manifest fails three downloads, the bundle's
// three attempts fail the fourth, the fifth brings the level.
TEST_F(DLCLoadSceneWorkerTest, AServerFailingTheFirstThreeRequestsOfEachFileIsOvercome) {
    InitState();
    mServer->SetFault("/StreamingAssets/", *Fault::Mode("fail3"));
    int downloads = 0;
    while (!Download(20) && downloads < 10) ++downloads;
    EXPECT_EQ(downloads, 4);
    EXPECT_EQ(VerifyOnDisk(20), "");
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20)) + ".manifest"), 5);
    EXPECT_EQ(mServer->RequestCount(ServerPath(SceneOf(20))), 4);
}

// Any number of taps on OK while the server fails: one request per file at a time, attempts of a file
// at least a second apart, a popup coming back after every failed attempt.
TEST_F(DLCLoadSceneWorkerTest, TappingOKOverAndOverStartsOneRequestPerFileAtATime) {
    InitState();
    mServer->SetFault("/StreamingAssets/", Fault::ServerError().For(FaultTarget::Bundles));
    GlobalGameData::SetLevel(20);
    DLCLoader* loader = MakeLoader();
    brenlow::ui::NeedLoadLevelScreen* popup = MakeInterface();
    bool complete = false;
    loader->CheckNeedLoadSceneLogic(20, [&complete] { complete = true; });
    const double end = engine::Time::TimeSinceStart() + 12;
    RunUntil([&] {
        TapOK(popup);
        return engine::Time::TimeSinceStart() >= end;
    });
    EXPECT_FALSE(complete);
    const std::string bundleUrl = mServer->Url(ServerPath(SceneOf(20)));
    const auto failures = LinesStartingWith("sourceURL = " + bundleUrl + ";");
    ASSERT_GE(failures.size(), 4u);
    for (std::size_t i = 1; i < failures.size(); ++i)
        EXPECT_GE(failures[i].time - failures[i - 1].time, 1.0 - 2 * kFrame) << "attempt " << i;
    EXPECT_LE(static_cast<double>(failures.size()), 12.0 + 1) << "at most one attempt a second";
    EXPECT_EQ(mServer->MaxConcurrent(ServerPath(SceneOf(20))), 1);
    EXPECT_EQ(mServer->MaxConcurrent(ServerPath(SceneOf(20)) + ".manifest"), 1);
    EXPECT_GE(LinesStartingWith("[DLCLoader] level 20: the scene did not come in ").size(), 1u);

    mServer->ClearFaults();
    ASSERT_TRUE(RunUntil([&] {
        TapOK(popup);
        return complete;
    }));
    EXPECT_EQ(VerifyOnDisk(20), "");
}

// A pair on disk that agrees in size but does not open (damaged after it was written) is removed and
// fetched again when the level is opened: the player never sees it fail.
TEST_F(DLCLoadSceneWorkerTest, ADownloadedSceneThatDoesNotOpenIsFetchedAgainWhenOpened) {
    InitState();
    GlobalGameData::SetLevel(20);
    DLCLoader* loader = MakeLoader();
    const std::string scene = SceneOf(20);
    ASSERT_TRUE(Download(20));
    const std::string good = ReadFile(DLCScenes() / scene);
    std::ofstream(DLCScenes() / scene, std::ios::binary | std::ios::trunc) << std::string(good.size(), 'x');
    ASSERT_TRUE(DLCLoadSceneWorker::IsSceneOnDisk(20)) << "the cheap check cannot see this damage";
    const int before = mServer->RequestCount(ServerPath(scene));

    brenlow::game::LevelDiff entry;
    entry.lvl = 20;
    entry.scene = scene;
    bool called = false;
    std::shared_ptr<engine::PrefabAsset> asset;
    loader->LoadScene(entry, [&](std::shared_ptr<engine::PrefabAsset> a) { asset = std::move(a), called = true; });
    ASSERT_TRUE(RunUntil([&called] { return called; }));
    EXPECT_NE(asset, nullptr);
    EXPECT_EQ(mServer->RequestCount(ServerPath(scene)), before + 1);
    EXPECT_EQ(ReadFile(DLCScenes() / scene), good);
    EXPECT_EQ(LinesStartingWith("[DLCLoader] the downloaded scene " + scene + " does not open").size(), 1u);
}

}  // namespace
}  // namespace services_test
