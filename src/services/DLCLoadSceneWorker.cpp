#include "services/DLCLoadSceneWorker.h"

#include <algorithm>
#include <utility>

#include "engine/bundles/UnusedAssets.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/routines/WaitFrame.h"
#include "game/state/GlobalGameData.h"
#include "game/state/Routiner.h"
#include "services/FileUtils.h"
#include "services/SourceLoader.h"

namespace brenlow::services {

using game::GlobalGameData;

engine::OwnedEvent<DLCLoadSceneWorker, int, float> DLCLoadSceneWorker::OnLoadProgressChangedEvent;
std::function<void(int)> DLCLoadSceneWorker::OnLoadCompleteEvent;

namespace {

constexpr std::string_view kManifestSuffix = ".manifest";

// What the two downloads of one worker hand back; shared with their callbacks, which may outlive a
// step of the routine.
struct Received {
    std::string bundle, manifest;
    bool bundleDone = false, manifestDone = false;
};

std::string ScenesFolder() { return FileUtils::GetDLCPath(true) + "bundles/" + std::string(FileUtils::ScenesFolder); }

int LoopRelativeLevel() {
    const int max = GlobalGameData::MaxLoopLevel();
    return GlobalGameData::Level() - max * (GlobalGameData::CurrentLevelLoop() - 1);
}

}  // namespace

void DLCLoadSceneWorker::DownloadBundle(int level, CompleteCallback completeCallback) {
    auto worker = std::make_shared<DLCLoadSceneWorker>();
    worker->mLevel = level;
    for (const auto& active : sActiveWorkers) {
        if (active->mLevel != level) continue;
        active->mCompleteCallbacks.push_back(std::move(completeCallback));
        return;
    }
    worker->mCompleteCallbacks.push_back(std::move(completeCallback));
    sActiveWorkers.push_back(worker);
    game::Routiner::StartRoutine(loadRoutine(std::move(worker)));
}

bool DLCLoadSceneWorker::IsSceneOnDisk(int level) {
    const std::string path = FileUtils::GetDLCSceneBundleFile(GlobalGameData::GetSceneNameByLevel(level));
    if (path.empty()) return false;
    return engine::Files::IsFile(path + std::string(kManifestSuffix)) && engine::Files::IsFile(path);
}

void DLCLoadSceneWorker::PruneOldLevels() {
    const std::string folder = ScenesFolder();
    const int current = LoopRelativeLevel();
    // Only plain names directly inside the folder: List gives names, never paths, and sub-folders are
    // left alone.
    for (const std::string& name : engine::Files::List(folder)) {
        const std::string path = folder + name;
        if (!engine::Files::IsFile(path)) continue;
        std::string sceneName = name;
        if (sceneName.size() > kManifestSuffix.size() && sceneName.ends_with(kManifestSuffix))
            sceneName.resize(sceneName.size() - kManifestSuffix.size());
        if (GlobalGameData::GetLevelBySceneName(sceneName) >= current) continue;
        engine::Log::Info("[DLCLoadSceneWorker] Going to del file: " + path);
        if (engine::Files::Delete(path))
            engine::Log::Info("[DLCLoadSceneWorker] File deleted: " + path);
        else
            engine::Log::Error("[DLCLoadSceneWorker] cannot delete file: " + path);
    }
}

void DLCLoadSceneWorker::raiseProgress() { OnLoadProgressChangedEvent.Invoke(mLevel, LoadProgress()); }

bool DLCLoadSceneWorker::writeFiles(const std::string& bundlePath, const std::string& bundle,
                                    const std::string& manifest) {
    const std::string manifestPath = bundlePath + std::string(kManifestSuffix);
    // The manifest marks the pair as complete, so an old one goes before the bundle is replaced and
    // the new one comes last.
    if (!engine::Files::Delete(manifestPath)) {
        engine::Log::Error("[DLCLoadSceneWorker] write to file error: cannot remove old manifest " + manifestPath);
        return false;
    }
    if (!engine::Files::WriteAtomic(bundlePath, bundle)) {
        engine::Log::Error("[DLCLoadSceneWorker] write to file error: cannot write " + bundlePath);
        return false;
    }
    if (!engine::Files::WriteAtomic(manifestPath, manifest)) {
        engine::Log::Error("[DLCLoadSceneWorker] write to file error: cannot write " + manifestPath);
        return false;
    }
    return true;
}

engine::Routine DLCLoadSceneWorker::loadRoutine(std::shared_ptr<DLCLoadSceneWorker> self) {
    // A routine stopped from outside (its runner cleared) must not leave a worker that later requests
    // for the level would join and wait on for ever.
    struct LeaveActiveOnExit {
        DLCLoadSceneWorker* worker;
        ~LeaveActiveOnExit() {
            std::erase_if(sActiveWorkers, [w = worker](const std::shared_ptr<DLCLoadSceneWorker>& a) { return a.get() == w; });
        }
    } leave{self.get()};
    const std::string sceneName = GlobalGameData::GetSceneNameByLevel(self->mLevel);
    const std::string url = FileUtils::GetWebSceneBundleURL(sceneName);
    const std::string bundlePath = FileUtils::GetDLCSceneBundleFile(sceneName);
    if (url.empty() || bundlePath.empty()) {
        engine::Log::Error("[DLCLoadSceneWorker] level " + std::to_string(self->mLevel) +
                           " has no usable scene name; nothing downloaded");
        self->finish(false);
        co_return;
    }
    const std::string relative = "bundles/" + std::string(FileUtils::ScenesFolder) + sceneName;
    engine::Files::CreateDirectories(ScenesFolder());
    engine::Log::Info("[DLC_LOADER now loading:" + url + "]");

    auto received = std::make_shared<Received>();
    SourceLoader bundleLoader;
    bundleLoader.LoadData(
        url, true,
        [self](float p) {
            self->mLoadProgressBundle = p;
            self->raiseProgress();
        },
        [received](std::string* data) {
            if (data) received->bundle = std::move(*data);
            received->bundleDone = true;
        });
    SourceLoader manifestLoader;
    manifestLoader.LoadData(
        url + std::string(kManifestSuffix), false,
        [self](float p) {
            self->mLoadProgressManifest = p;
            self->raiseProgress();
        },
        [received](std::string* data) {
            if (data) received->manifest = std::move(*data);
            received->manifestDone = true;
        });

    auto bothDone = [received] { return received->bundleDone && received->manifestDone; };
    while (!bothDone()) co_await engine::WaitFrame();

    bool success = false;
    if (!received->bundle.empty() && !received->manifest.empty()) {
        PruneOldLevels();
        success = writeFiles(bundlePath, received->bundle, received->manifest);
    } else {
        engine::Log::Warning("[DLC_LOADER bundle not loaded!!!]" + relative);
    }
    received.reset();

    auto unload = engine::UnusedAssets::UnloadAsync();
    while (!unload->IsDone()) co_await engine::WaitFrame();

    if (success) {
        self->mLoadProgressBundle = 1;
        self->mLoadProgressManifest = 1;
        self->raiseProgress();
    }
    self->finish(success);
}

void DLCLoadSceneWorker::finish(bool success) {
    std::erase_if(sActiveWorkers, [this](const std::shared_ptr<DLCLoadSceneWorker>& w) { return w.get() == this; });
    if (OnLoadCompleteEvent) OnLoadCompleteEvent(mLevel);
    // Taken out first: a callback may ask for the same level again, which then starts a new worker.
    std::vector<CompleteCallback> callbacks = std::move(mCompleteCallbacks);
    mCompleteCallbacks.clear();
    for (auto& callback : callbacks)
        if (callback) callback(success);
}

}  // namespace brenlow::services
