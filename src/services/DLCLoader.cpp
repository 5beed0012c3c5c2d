/*
 * Keeps downloadable level scenes ahead of the player and opens a level's scene from the package
 * or the download folder. Level changes feed a queue that one background routine drains head
 * first, while a second routine holds the level loop with the popup when a scene is still missing.
 * Both fetch through DLCLoadSceneWorker, whose requests for the same level join, so they may ask
 * for one scene at once. Whether a scene is present is judged by what is on disk, not by a record
 * kept here. Awake must run before Start, because it fills the queue for the current level and
 * subscribes to later changes.
 */
#include "services/DLCLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/bundles/PrefabAsset.h"
#include "game/state/GlobalGameData.h"
#include "game/state/Routiner.h"
#include "services/DLCLoadSceneWorker.h"
#include "services/FileUtils.h"
#include "services/SourceLoader.h"

namespace brenlow::services {

using game::GlobalGameData;

DLCLoader* DLCLoader::sInstance = nullptr;

namespace {

// A completion a callback may set after its waiter is gone.
struct Flag {
    // Shared, so copies of a Flag and its setters see one value, and a late callback writes to
    // live memory even after the waiting routine is destroyed.
    std::shared_ptr<bool> set = std::make_shared<bool>(false);
    std::function<void()> Setter() const {
        return [s = set] { *s = true; };
    }
    bool operator()() const { return *set; }
};

// Seconds between OK attempts when no popup is registered to wait on (a scene built without the interface).
constexpr double kNoPopupAttemptWait = 1.0;

}  // namespace

void DLCLoader::SetNeedLoadPopup(INeedLoadPopup* popup) {
    sNeedLoadPopup = InterfaceRef<INeedLoadPopup>(popup);
    // Passing null clears the registration quietly; only a non-null object that the weak reference
    // cannot hold is an error.
    if (popup && !sNeedLoadPopup.Get())
        engine::Log::Error("[DLCLoader] the need-load popup must be a component; not registered");
}

void DLCLoader::SetProgressView(IDownloadProgressView* view) {
    sProgressView = InterfaceRef<IDownloadProgressView>(view);
    if (view && !sProgressView.Get())
        engine::Log::Error("[DLCLoader] the progress view must be a component; not registered");
}

int DLCLoader::LoopRelativeLevel(int level) {
    // Counts from the start of the current pass, so the result can leave 1 … MaxLoopLevel: with
    // 100 levels in pass 2, level 105 gives 5, but level 201 gives 101.
    return level - GlobalGameData::MaxLoopLevel() * (GlobalGameData::CurrentLevelLoop() - 1);
}

void DLCLoader::Awake() {
    sInstance = this;
    if (!GlobalGameData::DLC_Active()) return;
    mLevelChanged = GlobalGameData::OnLevelChangedEvent.Connect(this, &DLCLoader::OnLevelChanged);
    // The event reports only later changes, so the level already current is queued by hand.
    OnLevelChanged(GlobalGameData::Level());
}

void DLCLoader::Start() {
    if (GlobalGameData::DLC_Active()) StartRoutine(backgroundLoadRoutine());
}

void DLCLoader::OnDestroy() {
    // A newer instance may have taken the pointer in its Awake; the old one must not clear it.
    if (sInstance == this) sInstance = nullptr;
}

int DLCLoader::LevelWithinItsPass(int level) {
    const int max = GlobalGameData::MaxLoopLevel();
    // Guards the modulo against zero and leaves levels below 1 as they are.
    if (max < 1 || level < 1) return level;
    // Shifting by one keeps the last level in its own pass: with 100 levels, 100 gives 100, 101
    // gives 1 and 200 gives 100.
    return (level - 1) % max + 1;
}

bool DLCLoader::IsDownloadable(int level) {
    return GlobalGameData::DLC_Active() && LevelWithinItsPass(level) >= GlobalGameData::DLC_ScenesBeginLoadAtLevel();
}

void DLCLoader::OnLevelChanged(int level) {
    // Example with b = 10, c = 3, a = 5: level 6 queues nothing, level 7 queues 10, and level 9
    // queues 10 to 13, after which 12 is dropped as a duplicate.
    const int b = GlobalGameData::DLC_ScenesBeginLoadAtLevel();
    const int c = GlobalGameData::DLC_ScenesToCache();
    const int a = GlobalGameData::DLC_ScenesToCacheAfterDLCLevel();
    // Every pass repeats the catalogue: the thresholds apply to the level within its pass, and only
    // levels whose scenes are downloaded (never the packaged ones of a next pass) are queued.
    auto enqueue = [this](int l) {
        if (!IsDownloadable(l)) return;
        // A level is queued once at most, which lets the background routine drop it by erasing the
        // head alone.
        if (std::find(mLoadScenesQueue.begin(), mLoadScenesQueue.end(), l) == mLoadScenesQueue.end())
            mLoadScenesQueue.push_back(l);
    };
    const int within = LevelWithinItsPass(level);
    if (within < b - c) return;
    if (within >= b - 1)
        for (int l = level + 1; l <= level + a - 1; ++l) enqueue(l);
    enqueue(level + c);
}

// Works on one level at a time. The head stays queued while it downloads, so a level change
// meanwhile cannot add it again, and a failed head is retried before anything behind it.
engine::Routine DLCLoader::backgroundLoadRoutine() {
    while (true) {
        if (mLoadScenesQueue.empty()) {
            co_await engine::WaitSeconds(kIdleWait);
            continue;
        }
        const int head = mLoadScenesQueue.front();
        if (DLCLoadSceneWorker::IsSceneOnDisk(head)) {
            mLoadScenesQueue.erase(mLoadScenesQueue.begin());
            continue;
        }
        // -1 means still running, 0 failed, 1 succeeded. The callback shares the value, so it may
        // fire after this routine is gone.
        auto result = std::make_shared<int>(-1);
        DLCLoadSceneWorker::DownloadBundle(head, [result](bool ok) { *result = ok ? 1 : 0; });
        auto reported = [result] { return *result >= 0; };
        co_await engine::WaitUntil(reported);
        if (*result == 1) {
            // Elsewhere the queue is only appended to, so the head is still first.
            if (!mLoadScenesQueue.empty() && mLoadScenesQueue.front() == head)
                mLoadScenesQueue.erase(mLoadScenesQueue.begin());
        } else {
            co_await engine::WaitSeconds(kRetryWait);
        }
    }
}

void DLCLoader::CheckNeedLoadSceneLogic(int level, std::function<void()> complete) {
    // The disk test comes last because it can remove a bad pair; levels that need no download
    // never reach it.
    if (!GlobalGameData::DLC_Active() || LoopRelativeLevel(level) < GlobalGameData::DLC_ScenesBeginLoadAtLevel() ||
        DLCLoadSceneWorker::IsSceneOnDisk(level)) {
        if (complete) complete();
        return;
    }
    StartRoutine(needLoadRoutine(level, std::move(complete)));
}

void DLCLoader::onLoadProgress(int level, float progress) {
    // The event fires for downloads of any level, including those of the background queue; only
    // the awaited one may move the bar.
    if (level != mProgressLevel) return;
    if (IDownloadProgressView* view = ProgressView())
        view->SetProgressValue(static_cast<int>(std::nearbyint(progress * 100.0f)));
}

// Leaves the loop only through a disk check that succeeded, so `complete` runs with the scene
// present. Each round shrinks the popup, shows the preloader, makes one download attempt, hides
// the preloader and asks again.
engine::Routine DLCLoader::needLoadRoutine(int level, std::function<void()> complete) {
    engine::Log::Info("[DLCLoader] level " + std::to_string(level) + " needs its scene downloaded");
    mProgressLevel = level;
    Flag ok;
    if (INeedLoadPopup* popup = NeedLoadPopup()) {
        popup->ShowForDLC(ok.Setter());
        co_await engine::WaitUntil(ok);
    }
    while (true) {
        Flag shrunk;
        if (INeedLoadPopup* popup = NeedLoadPopup())
            popup->HideWindowOnly(shrunk.Setter());
        else
            shrunk.Setter()();
        co_await engine::WaitUntil(shrunk);
        // The background queue may have fetched this level while the popup waited for the tap.
        if (DLCLoadSceneWorker::IsSceneOnDisk(level)) break;

        // Drops the previous round's subscription, so a retry does not report progress twice.
        mProgressConnection.Disconnect();
        mProgressConnection = DLCLoadSceneWorker::OnLoadProgressChangedEvent.Connect(
            &mProgressLevel, [this](int l, float p) { onLoadProgress(l, p); });
        if (IDownloadProgressView* preloader = ProgressView()) preloader->ShowProgress(0, -1);
        const double attemptStart = engine::Time::RealtimeSinceStartup();
        if (!DLCLoadSceneWorker::IsSceneOnDisk(level)) {
            Flag reported;
            // The reported result is ignored; the disk check after the preloader has gone decides.
            DLCLoadSceneWorker::DownloadBundle(level, [done = reported.Setter()](bool) { done(); });
            co_await engine::WaitUntil(reported);
        }
        Flag preloaderHidden;
        if (IDownloadProgressView* preloader = ProgressView())
            preloader->Hide(preloaderHidden.Setter());
        else
            preloaderHidden.Setter()();
        // The preloader must be gone before the popup window returns.
        co_await engine::WaitUntil(preloaderHidden);
        if (DLCLoadSceneWorker::IsSceneOnDisk(level)) break;
        char waited[48];
        std::snprintf(waited, sizeof waited, "%.1f", engine::Time::RealtimeSinceStartup() - attemptStart);
        engine::Log::Info("[DLCLoader] level " + std::to_string(level) + ": the scene did not come in " + waited +
                          " s on the preloader; the popup asks again");

        Flag again;
        if (INeedLoadPopup* popup = NeedLoadPopup()) {
            popup->ShowWindowOnly(again.Setter());
            co_await engine::WaitUntil(again);
        } else {
            // Without a popup nothing else slows the loop, so a download that fails at once would
            // be repeated without pause.
            co_await engine::WaitSeconds(kNoPopupAttemptWait);
        }
        if (DLCLoadSceneWorker::IsSceneOnDisk(level)) break;
    }
    mProgressConnection.Disconnect();
    mProgressLevel = 0;
    Flag hidden;
    if (INeedLoadPopup* popup = NeedLoadPopup())
        popup->Hide(hidden.Setter());
    else
        hidden.Setter()();
    co_await engine::WaitUntil(hidden);
    if (complete) complete();
}

void DLCLoader::LoadScene(const game::LevelDiff& levelDiff, SceneCallback complete) {
    const std::string sceneName = levelDiff.GetSceneName();
    const std::string url = FileUtils::SceneBundleName(sceneName);
    engine::Log::Info("[TRYING LOADING SCENE]" + url);
    // SceneBundleName returns an empty string for a refused scene name, which ends here as a null
    // scene.
    if (url.empty()) {
        if (complete) complete(nullptr);
        return;
    }
    if (levelDiff.lvl >= GlobalGameData::DLC_ScenesBeginLoadAtLevel() && GlobalGameData::DLC_Active()) {
        // The level of the current pass whose entry this is.
        const int level = levelDiff.lvl + GlobalGameData::MaxLoopLevel() * (GlobalGameData::CurrentLevelLoop() - 1);
        // Runs on Routiner and in a static routine, so the load does not depend on this component
        // staying alive.
        game::Routiner::StartRoutine(loadDownloadedScene(url, sceneName, level, std::move(complete)));
        return;
    }
    SourceLoader loader;
    loader.LoadAssetBundleFromLocalStreamingAssets(url, sceneName, true, std::move(complete));
}

// Takes its arguments by value, because the caller's strings may be gone once the routine first
// suspends.
engine::Routine DLCLoader::loadDownloadedScene(std::string url, std::string sceneName, int level, SceneCallback complete) {
    struct Opened {
        bool done = false;
        std::shared_ptr<engine::PrefabAsset> asset;
    };
    auto opened = std::make_shared<Opened>();
    auto open = [url, sceneName, opened] {
        // Reset before each try; otherwise the second wait would pass at once on the first try's
        // result.
        opened->done = false;
        SourceLoader loader;
        loader.LoadAssetBundleFromLocalDLC(url, sceneName, true, [opened](std::shared_ptr<engine::PrefabAsset> asset) {
            opened->asset = std::move(asset);
            opened->done = true;
        });
    };
    open();
    auto isOpened = [opened] { return opened->done; };
    co_await engine::WaitUntil(isOpened);
    if (!opened->asset) {
        // A pair on disk that does not open is not fixed by opening it again: it goes, and the scene is
        // fetched again (when the server has it, the player goes on without noticing).
        engine::Log::Warning("[DLCLoader] the downloaded scene " + sceneName +
                             " does not open; it is removed and downloaded again");
        DLCLoadSceneWorker::RemoveScene(sceneName);
        // Downloads are requested by level, not by name, so the level must still map to this scene
        // or another one would be fetched.
        if (GlobalGameData::GetSceneNameByLevel(level) == sceneName) {
            auto fetched = std::make_shared<int>(-1);
            DLCLoadSceneWorker::DownloadBundle(level, [fetched](bool ok) { *fetched = ok ? 1 : 0; });
            auto reported = [fetched] { return *fetched >= 0; };
            co_await engine::WaitUntil(reported);
            if (*fetched == 1) {
                open();
                co_await engine::WaitUntil(isOpened);
            }
        }
    }
    // Null when the new download failed, the level no longer matches, or the second try did not
    // open either; there is no third.
    if (complete) complete(std::move(opened->asset));
}

}  // namespace brenlow::services
