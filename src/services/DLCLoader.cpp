#include "services/DLCLoader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/log/Log.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "game/state/GlobalGameData.h"
#include "services/DLCLoadSceneWorker.h"
#include "services/FileUtils.h"
#include "services/SourceLoader.h"

namespace brenlow::services {

using game::GlobalGameData;

DLCLoader* DLCLoader::sInstance = nullptr;

namespace {

// A completion a callback may set after its waiter is gone.
struct Flag {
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
    if (popup && !sNeedLoadPopup.Get())
        engine::Log::Error("[DLCLoader] the need-load popup must be a component; not registered");
}

void DLCLoader::SetProgressView(IDownloadProgressView* view) {
    sProgressView = InterfaceRef<IDownloadProgressView>(view);
    if (view && !sProgressView.Get())
        engine::Log::Error("[DLCLoader] the progress view must be a component; not registered");
}

int DLCLoader::LoopRelativeLevel(int level) {
    return level - GlobalGameData::MaxLoopLevel() * (GlobalGameData::CurrentLevelLoop() - 1);
}

void DLCLoader::Awake() {
    sInstance = this;
    if (!GlobalGameData::DLC_Active()) return;
    mLevelChanged = GlobalGameData::OnLevelChangedEvent.Connect(this, &DLCLoader::OnLevelChanged);
    OnLevelChanged(GlobalGameData::Level());
}

void DLCLoader::Start() {
    if (GlobalGameData::DLC_Active()) StartRoutine(backgroundLoadRoutine());
}

void DLCLoader::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}

void DLCLoader::OnLevelChanged(int level) {
    const int b = GlobalGameData::DLC_ScenesBeginLoadAtLevel();
    const int c = GlobalGameData::DLC_ScenesToCache();
    const int a = GlobalGameData::DLC_ScenesToCacheAfterDLCLevel();
    auto enqueue = [this](int l) {
        if (std::find(mLoadScenesQueue.begin(), mLoadScenesQueue.end(), l) == mLoadScenesQueue.end())
            mLoadScenesQueue.push_back(l);
    };
    if (level < b - c) return;
    if (level >= b - 1)
        for (int l = level + 1; l <= level + a - 1; ++l) enqueue(l);
    enqueue(level + c);
}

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
    if (!GlobalGameData::DLC_Active() || LoopRelativeLevel(level) < GlobalGameData::DLC_ScenesBeginLoadAtLevel() ||
        DLCLoadSceneWorker::IsSceneOnDisk(level)) {
        if (complete) complete();
        return;
    }
    StartRoutine(needLoadRoutine(level, std::move(complete)));
}

void DLCLoader::onLoadProgress(int level, float progress) {
    if (level != mProgressLevel) return;
    if (IDownloadProgressView* view = ProgressView())
        view->SetProgressValue(static_cast<int>(std::nearbyint(progress * 100.0f)));
}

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
        if (DLCLoadSceneWorker::IsSceneOnDisk(level)) break;

        mProgressConnection.Disconnect();
        mProgressConnection = DLCLoadSceneWorker::OnLoadProgressChangedEvent.Connect(
            &mProgressLevel, [this](int l, float p) { onLoadProgress(l, p); });
        if (IDownloadProgressView* preloader = ProgressView()) preloader->ShowProgress(0, -1);
        if (!DLCLoadSceneWorker::IsSceneOnDisk(level)) {
            Flag reported;
            DLCLoadSceneWorker::DownloadBundle(level, [done = reported.Setter()](bool) { done(); });
            co_await engine::WaitUntil(reported);
        }
        Flag preloaderHidden;
        if (IDownloadProgressView* preloader = ProgressView())
            preloader->Hide(preloaderHidden.Setter());
        else
            preloaderHidden.Setter()();
        co_await engine::WaitUntil(preloaderHidden);
        if (DLCLoadSceneWorker::IsSceneOnDisk(level)) break;

        Flag again;
        if (INeedLoadPopup* popup = NeedLoadPopup()) {
            popup->ShowWindowOnly(again.Setter());
            co_await engine::WaitUntil(again);
        } else {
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
    if (url.empty()) {
        if (complete) complete(nullptr);
        return;
    }
    SourceLoader loader;
    if (levelDiff.lvl >= GlobalGameData::DLC_ScenesBeginLoadAtLevel() && GlobalGameData::DLC_Active())
        loader.LoadAssetBundleFromLocalDLC(url, sceneName, true, std::move(complete));
    else
        loader.LoadAssetBundleFromLocalStreamingAssets(url, sceneName, true, std::move(complete));
}

}  // namespace brenlow::services
