/*
 * Runs the loader against the fixture's server and bundle folders, and checks the callbacks, the
 * request counts and the log. StartLoad and StartBundle begin a load and return a shared result
 * that the callbacks fill in later. A test then runs frames until done is set, and several run on
 * a little longer to show that no second completion follows. The log is the record of attempts, so
 * tests that loop clear mLines before each round to count only their own lines.
 */
#include "services/SourceLoader.h"

#include <optional>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "tests/game/services/ServicesFixture.h"

namespace services_test {
namespace {

using brenlow::services::FileUtils;
using brenlow::services::SourceLoader;
using quarrow::test::Fault;

// The scene folder as the server sees it in a request. RequestCount and SetFault are keyed by this
// path, so it has to match the path part of what GetWebSceneBundleURL returns.
const std::string kScenesPath = "/StreamingAssets/Android/bundles/scenes/";

// What one LoadData reported.
struct DataResult {
    bool done = false;
    // Counted apart from done, which would look the same after a second completion.
    int calls = 0;
    // Stays without a value when the loader reports failure with a null pointer, so a failure
    // differs from an empty body.
    std::optional<std::string> bytes;
    std::vector<float> progress;
    // Engine time read inside the callback, so the polling in RunUntil adds nothing to it.
    double completedAt = 0;
    // Judged at the moment of completion from the last progress value received so far; a 1.0 that
    // arrived afterwards would not count.
    bool progressOneBeforeComplete = false;
};

class SourceLoaderTest : public ServicesFixture {
protected:
    // Both callbacks hold the result by shared pointer, so it outlives this call. The loader is a
    // local and is gone when the method returns, usually with the load still under way, so a load
    // must not depend on the loader object staying alive.
    std::shared_ptr<DataResult> StartLoad(const std::string& url, bool tryRepeat) {
        auto result = std::make_shared<DataResult>();
        SourceLoader loader;
        loader.LoadData(
            url, tryRepeat, [result](float p) { result->progress.push_back(p); },
            [result](std::string* data) {
                ++result->calls;
                result->done = true;
                result->completedAt = engine::Time::TimeSinceStart();
                result->progressOneBeforeComplete = !result->progress.empty() && result->progress.back() == 1.0f;
                // Takes the contents out of the loader's string instead of copying them; null
                // leaves bytes unset.
                if (data) result->bytes = std::move(*data);
            });
        return result;
    }

    // A failed load ends with done set and asset null, so tests wait on done and look at asset
    // only afterwards.
    struct AssetResult {
        bool done = false;
        int calls = 0;
        std::shared_ptr<engine::PrefabAsset> asset;
    };
    // The dlc flag picks the folder to load from: downloaded content or the bundles shipped with
    // the package. The callback may run before this method returns, as it does for refused names,
    // so the result can already be done.
    std::shared_ptr<AssetResult> StartBundle(bool dlc, const std::string& url, const std::string& assetName) {
        auto result = std::make_shared<AssetResult>();
        SourceLoader loader;
        auto cb = [result](std::shared_ptr<engine::PrefabAsset> asset) {
            ++result->calls;
            result->done = true;
            result->asset = std::move(asset);
        };
        if (dlc)
            loader.LoadAssetBundleFromLocalDLC(url, assetName, true, cb);
        else
            loader.LoadAssetBundleFromLocalStreamingAssets(url, assetName, true, cb);
        return result;
    }

    // One line for each attempt, in the order logged. Comparing the whole vector therefore checks
    // the number of attempts, their order and their outcome at once.
    std::vector<std::string> BundleResultLines() const {
        std::vector<std::string> out;
        for (const auto& l : LinesStartingWith("!!![LoadBundleResult]")) out.push_back(l.text);
        return out;
    }
};

TEST_F(SourceLoaderTest, LoadDataHandsOverTheBytesAfterProgressOne) {
    auto result = StartLoad(FileUtils::GetWebSceneBundleURL("lvl_016_cat"), true);
    ASSERT_TRUE(RunUntil([&] { return result->done; }));
    ASSERT_TRUE(result->bytes.has_value());
    EXPECT_EQ(*result->bytes, ReadFile(ServerScenes() / "lvl_016_cat"));
    EXPECT_TRUE(result->progressOneBeforeComplete);
    // Progress may repeat a value but must not fall; the loop starts at 1 because each value is
    // compared with the one before it.
    for (std::size_t i = 1; i < result->progress.size(); ++i) EXPECT_GE(result->progress[i], result->progress[i - 1]);
    // Gives a second callback or request half a second to show itself before the counts are
    // checked.
    RunFor(0.5);
    EXPECT_EQ(result->calls, 1);
    EXPECT_EQ(mServer->RequestCount(kScenesPath + "lvl_016_cat"), 1);
    EXPECT_EQ(LinesStartingWith("[LoadSources::LoadDataEnumerator] " + FileUtils::GetWebSceneBundleURL("lvl_016_cat")).size(), 1u);
}

// Failure is reported one second after the last failed attempt; attempts are a second apart.
TEST_F(SourceLoaderTest, LoadDataFailureTiming) {
    struct Case {
        bool tryRepeat;
        // Without tryRepeat there is one attempt; with it there are three in all, the first
        // included.
        int attempts;
    };
    for (const Case c : {Case{false, 1}, Case{true, 3}}) {
        mLines.clear();
        // The attempt count is part of the name (missing_1, missing_3), so the two cases do not
        // share a request count or failure lines.
        const std::string url = mServer->Url(kScenesPath + "missing_" + std::to_string(c.attempts));
        const double start = engine::Time::TimeSinceStart();
        auto result = StartLoad(url, c.tryRepeat);
        ASSERT_TRUE(RunUntil([&] { return result->done; }));
        EXPECT_FALSE(result->bytes.has_value());
        const auto failures = LinesStartingWith("sourceURL = " + url + "; error = ");
        ASSERT_EQ(failures.size(), static_cast<std::size_t>(c.attempts));
        // The last failure is followed by one more second before the callback, here allowed to be
        // off by three frames.
        EXPECT_NEAR(result->completedAt - failures.back().time, 1.0, 3 * kFrame);
        // The tolerance is wider here because the gap between two failures holds the one-second
        // pause and also the next request itself.
        for (std::size_t i = 1; i < failures.size(); ++i) EXPECT_NEAR(failures[i].time - failures[i - 1].time, 1.0, 0.25);
        // Each attempt is followed by a second's wait, the last one too: three attempts take at
        // least 3 s.
        EXPECT_GE(result->completedAt - start, c.attempts * 1.0);
        EXPECT_EQ(mServer->RequestCount(kScenesPath + "missing_" + std::to_string(c.attempts)), c.attempts);
        // Longer than the one-second pause between attempts, so a further try or callback would
        // fall within it.
        RunFor(1.5);
        EXPECT_EQ(result->calls, 1);
    }
}

// A connection lost in the middle of the body (or a server error) is retried; the half-sent bytes are
// never handed out and nothing lands on disk.
TEST_F(SourceLoaderTest, InterruptedDownloadIsRetriedAndNeverHandsOutPartialBytes) {
    // Times limits how many requests a fault hits, and each limit stays below the three attempts.
    // Dropped, for example, spoils two requests and the third one gets the whole file.
    const Fault faults[] = {Fault::Truncated(2000).Times(1), Fault::Dropped().Times(2), Fault::ServerError().Times(1),
                            Fault::Stalled(1000).Times(1)};
    int round = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(round++);
        mServer->ClearFaults();
        mServer->SetFault(kScenesPath + "lvl_017_letter_s", fault);
        mLines.clear();
        // Each round asks for the same path, so the requests of a round are counted from this
        // starting value.
        const int before = mServer->RequestCount(kScenesPath + "lvl_017_letter_s");
        if (fault.kind == quarrow::test::FaultKind::StalledBody) {
            // A stall ends through the low-speed limit; switching the network off aborts it sooner.
            auto result = StartLoad(FileUtils::GetWebSceneBundleURL("lvl_017_letter_s"), true);
            // Lets the request get under way before it is aborted. The abort counts as a failed
            // attempt, and as the fault applies once, the retry receives the whole body.
            RunFor(0.3);
            engine::WebRequestManager::AbortAll();
            ASSERT_TRUE(RunUntil([&] { return result->done; }));
            ASSERT_TRUE(result->bytes.has_value());
            EXPECT_EQ(*result->bytes, ReadFile(ServerScenes() / "lvl_017_letter_s"));
            continue;
        }
        auto result = StartLoad(FileUtils::GetWebSceneBundleURL("lvl_017_letter_s"), true);
        ASSERT_TRUE(RunUntil([&] { return result->done; }));
        ASSERT_TRUE(result->bytes.has_value());
        EXPECT_EQ(*result->bytes, ReadFile(ServerScenes() / "lvl_017_letter_s"));
        // The spoiled requests plus the good one: 2 + 1 = 3 for Dropped, 1 + 1 = 2 for the others
        // checked here. Each spoiled request also leaves one error line.
        EXPECT_EQ(mServer->RequestCount(kScenesPath + "lvl_017_letter_s") - before, fault.times + 1);
        EXPECT_EQ(LinesStartingWith("sourceURL = ").size(), static_cast<std::size_t>(fault.times));
    }
    EXPECT_FALSE(fs::exists(DLCScenes() / "lvl_017_letter_s"));
}

TEST_F(SourceLoaderTest, OpensAShippedBundleAndHandsOutItsTemplate) {
    auto result = StartBundle(false, "scenes/lvl_001_ball", "lvl_001_ball");
    ASSERT_TRUE(RunUntil([&] { return result->done; }));
    ASSERT_NE(result->asset, nullptr);
    ASSERT_NE(result->asset->Root(), nullptr);
    // The bundle is already closed when the asset is handed over, so the template has to remain
    // usable without it.
    EXPECT_EQ(engine::AssetBundle::OpenCount(), 0);
    const std::string address = FileUtils::GetLocalPathBundles() + "scenes/lvl_001_ball";
    EXPECT_EQ(LinesStartingWith("[Bundle loaded streamingAssets:]" + address).size(), 1u);
    EXPECT_EQ(LinesStartingWith("[bundle loaded] scenes/lvl_001_ball").size(), 1u);
    // The number of tries left includes the current one, so success at the first attempt still
    // reads 3.
    EXPECT_EQ(BundleResultLines(), std::vector<std::string>{"!!![LoadBundleResult]scenes/lvl_001_ball : success:True; tries left:3"});
    RunFor(0.5);
    EXPECT_EQ(result->calls, 1);
}

TEST_F(SourceLoaderTest, MissingBundleFailsAfterThreeAttempts) {
    auto result = StartBundle(false, "scenes/lvl_099_none", "lvl_099_none");
    ASSERT_TRUE(RunUntil([&] { return result->done; }));
    EXPECT_EQ(result->asset, nullptr);
    const std::string base = "!!![LoadBundleResult]scenes/lvl_099_none : success:False; tries left:";
    // The count falls by one with each attempt and the last failure reads 1, not 0. The closing
    // error line further down appears once for the whole load, not once per attempt.
    EXPECT_EQ(BundleResultLines(), (std::vector<std::string>{base + "3", base + "2", base + "1"}));
    EXPECT_EQ(LinesStartingWith("[Bundle not loaded streamingAssets:]").size(), 3u);
    EXPECT_EQ(LinesStartingWith("bundle sourceURL = ").size(), 3u);
    EXPECT_EQ(LinesStartingWith("Error loading asset bundle: scenes/lvl_099_none").size(), 1u);
}

// The downloaded file turns up (whole) after the second failed attempt.
TEST_F(SourceLoaderTest, BundleThatFailsTwiceOpensOnTheThirdAttempt) {
    fs::create_directories(DLCScenes());
    // A file that exists but cannot be opened as a bundle, so the first two attempts fail on its
    // contents.
    std::ofstream(DLCScenes() / "lvl_016_cat", std::ios::binary) << "not a bundle";
    int failures = 0;
    // The log line of the second failed attempt triggers the repair, which puts the real bundle in
    // place before the third attempt opens it. The third result line raises the counter to 3, so
    // the copy happens once.
    const auto fix = engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType) {
        if (m.rfind("!!![LoadBundleResult]", 0) == 0 && ++failures == 2)
            fs::copy_file(ServerScenes() / "lvl_016_cat", DLCScenes() / "lvl_016_cat", fs::copy_options::overwrite_existing);
    });
    auto result = StartBundle(true, "scenes/lvl_016_cat", "lvl_016_cat");
    // The outcome is kept and asserted only after the listener is removed. A failing ASSERT leaves
    // the test at once, and the listener refers to the local failures counter, which would then be
    // gone.
    const bool done = RunUntil([&] { return result->done; });
    engine::Log::RemoveListener(fix);
    ASSERT_TRUE(done);
    ASSERT_NE(result->asset, nullptr);
    const std::string base = "!!![LoadBundleResult]scenes/lvl_016_cat : success:";
    EXPECT_EQ(BundleResultLines(),
              (std::vector<std::string>{base + "False; tries left:3", base + "False; tries left:2", base + "True; tries left:1"}));
    EXPECT_EQ(LinesStartingWith("[Bundle loaded dlc:]" + FileUtils::GetDLCPathBundles() + "scenes/lvl_016_cat").size(), 1u);
}

// Downloads use the catalogue's spelling; bundles open by the lower-case name and find the file.
TEST_F(SourceLoaderTest, CapitalisedSceneIsDownloadedAsWrittenAndOpenedInLowerCase) {
    const std::string scene = "Lvl_016_Cat";
    fs::copy_file(ServerScenes() / "lvl_016_cat", ServerScenes() / scene);
    auto data = StartLoad(FileUtils::GetWebSceneBundleURL(scene), true);
    ASSERT_TRUE(RunUntil([&] { return data->done; }));
    ASSERT_TRUE(data->bytes.has_value());
    EXPECT_EQ(mServer->RequestCount(kScenesPath + scene), 1);
    // The lower-case file is on the server too, so this shows that the loader did not fall back to
    // it.
    EXPECT_EQ(mServer->RequestCount(kScenesPath + "lvl_016_cat"), 0);

    const std::string file = FileUtils::GetDLCSceneBundleFile(scene);
    fs::create_directories(fs::path(file).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // bundle is opened.
    std::ofstream(file, std::ios::binary) << *data->bytes;
    EXPECT_TRUE(fs::exists(DLCScenes() / scene));

    const std::string url = FileUtils::SceneBundleName(scene);
    EXPECT_EQ(url, "scenes/lvl_016_cat");
    // The bundle name is in lower case while the asset name keeps its capitals; both have to lead
    // to the same scene.
    auto result = StartBundle(true, url, scene);
    ASSERT_TRUE(RunUntil([&] { return result->done; }));
    ASSERT_NE(result->asset, nullptr);
    EXPECT_EQ(BundleResultLines(), std::vector<std::string>{"!!![LoadBundleResult]scenes/lvl_016_cat : success:True; tries left:3"});
}

TEST_F(SourceLoaderTest, UnsafeNamesAreRefusedAtOnce) {
    fs::create_directories(mRoot / "persistent/brenlow_tavelin_dlc");
    // In turn: parent steps in the bundle path, a parent step in the asset name, an absolute path
    // and an empty bundle name.
    for (const auto& [url, asset] : std::vector<std::pair<std::string, std::string>>{
             {"scenes/../../../package/assets/bundles/scenes/lvl_001_ball", "lvl_001_ball"},
             {"scenes/lvl_001_ball", "../lvl_001_ball"},
             {"/etc/passwd", "x"},
             {"", "lvl_001_ball"}}) {
        mLines.clear();
        auto result = StartBundle(true, url, asset);
        // No frame has been run since the call, so the refusal must have reached the callback
        // within StartBundle itself.
        EXPECT_TRUE(result->done) << url;
        EXPECT_EQ(result->asset, nullptr);
        EXPECT_EQ(LinesStartingWith("[SourceLoader] refused bundle").size(), 1u) << url;
        // The refusal comes before the first attempt, so no attempt is logged and no retries
        // follow.
        EXPECT_TRUE(BundleResultLines().empty());
    }
}

}  // namespace
}  // namespace services_test
