#include "services/DLCLoadSceneWorker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "engine/bundles/BundleManifest.h"
#include "engine/bundles/UnusedAssets.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/WaitFrame.h"
#include "engine/time/Time.h"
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
// Seconds a download may take from its start until its last attempt ends.
constexpr double kBudgetSeconds = 32.0;

// What the downloads of one worker hand back; shared with their callbacks, which may outlive a step
// of the routine.
struct Received {
    std::string manifest;
    bool manifestDone = false;
    int bundle = -1;  // -1 while it runs, then 1 (in place and checked) or 0
};

std::string ScenesFolder() { return FileUtils::GetDLCPath(true) + "bundles/" + std::string(FileUtils::ScenesFolder); }

// Bundles being downloaded live here until they are checked; the folder is outside "bundles/", so
// pruning and the on-disk check never see a half-made file.
std::string IncomingFolder() { return FileUtils::GetDLCPath(true) + "incoming/"; }

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int LoopRelativeLevel() {
    const int max = GlobalGameData::MaxLoopLevel();
    return GlobalGameData::Level() - max * (GlobalGameData::CurrentLevelLoop() - 1);
}

}  // namespace

void DLCLoadSceneWorker::DownloadBundle(int level, CompleteCallback completeCallback) {
    for (const auto& active : sActiveWorkers) {
        if (active->mLevel != level) continue;
        active->mCompleteCallbacks.push_back(std::move(completeCallback));
        return;
    }
    // Nothing downloads: whatever a killed process left half-made in the incoming folder goes.
    if (sActiveWorkers.empty()) engine::Files::DeleteTree(IncomingFolder());
    auto worker = std::make_shared<DLCLoadSceneWorker>();
    worker->mLevel = level;
    worker->mCompleteCallbacks.push_back(std::move(completeCallback));
    sActiveWorkers.push_back(worker);
    game::Routiner::StartRoutine(loadRoutine(std::move(worker)));
}

bool DLCLoadSceneWorker::IsSceneOnDisk(int level) {
    const std::string sceneName = GlobalGameData::GetSceneNameByLevel(level);
    const std::string path = FileUtils::GetDLCSceneBundleFile(sceneName);
    if (path.empty()) return false;
    const std::string manifestPath = path + std::string(kManifestSuffix);
    if (!engine::Files::IsFile(manifestPath) || !engine::Files::IsFile(path)) return false;
    // Cheap checks only (the digest was checked before the pair was moved in): the manifest must read
    // and the bundle must have its size. A pair that fails them is not fixed by waiting.
    std::string why;
    std::string text;
    const std::int64_t manifestSize = engine::Files::FileSize(manifestPath);
    if (manifestSize < 0 || static_cast<std::uint64_t>(manifestSize) > MaxManifestBytes)
        why = "its manifest is larger than 64 KB";
    else if (!engine::Files::ReadAll(manifestPath, text))
        why = "its manifest cannot be read";
    else if (const auto manifest = engine::BundleManifest::Parse(text, &why)) {
        const std::int64_t size = engine::Files::FileSize(path);
        if (size >= 0 && static_cast<std::uint64_t>(size) == manifest->size) return true;
        why = "the bundle has " + std::to_string(size) + " bytes, its manifest says " + std::to_string(manifest->size);
    }
    engine::Log::Warning("[DLCLoadSceneWorker] the downloaded scene " + sceneName + " is removed (" + why +
                         "); it is downloaded again");
    RemoveScene(sceneName);
    return false;
}

void DLCLoadSceneWorker::RemoveScene(const std::string& sceneName) {
    const std::string path = FileUtils::GetDLCSceneBundleFile(sceneName);
    if (path.empty()) return;
    // The manifest marks the pair as complete, so it goes first.
    engine::Files::Delete(path + std::string(kManifestSuffix));
    engine::Files::Delete(path);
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

bool DLCLoadSceneWorker::moveIntoPlace(const std::string& staged, const std::string& bundlePath,
                                       const std::string& manifest) {
    const std::string manifestPath = bundlePath + std::string(kManifestSuffix);
    // The manifest marks the pair as complete, so an old one goes before the bundle is replaced and
    // the new one comes last.
    if (!engine::Files::Delete(manifestPath)) {
        engine::Log::Error("[DLCLoadSceneWorker] write to file error: cannot remove old manifest " + manifestPath);
        return false;
    }
    if (::rename(staged.c_str(), bundlePath.c_str()) != 0) {
        engine::Log::Error("[DLCLoadSceneWorker] write to file error: cannot move the bundle to " + bundlePath + ": " +
                           std::strerror(errno));
        return false;
    }
    SyncFolderOf(bundlePath);
    if (!engine::Files::WriteAtomic(manifestPath, manifest)) {
        engine::Log::Error("[DLCLoadSceneWorker] write to file error: cannot write " + manifestPath);
        return false;
    }
    return true;
}

engine::Routine DLCLoadSceneWorker::loadRoutine(std::shared_ptr<DLCLoadSceneWorker> self) {
    const std::string sceneName = GlobalGameData::GetSceneNameByLevel(self->mLevel);
    const std::string url = FileUtils::GetWebSceneBundleURL(sceneName);
    const std::string bundlePath = FileUtils::GetDLCSceneBundleFile(sceneName);
    const std::string staged = sceneName.empty() ? std::string() : IncomingFolder() + sceneName;
    // A routine stopped from outside (its runner cleared) must not leave a worker that later requests
    // for the level would join and wait on for ever, nor a half-made file.
    struct LeaveActiveOnExit {
        DLCLoadSceneWorker* worker;
        std::string staged;
        ~LeaveActiveOnExit() {
            std::erase_if(sActiveWorkers, [w = worker](const std::shared_ptr<DLCLoadSceneWorker>& a) { return a.get() == w; });
            if (!staged.empty()) engine::Files::Delete(staged);
        }
    } leave{self.get(), staged};
    engine::Log::Info("[DLCLoader::downloadBundleCoroutine]");
    if (url.empty() || bundlePath.empty()) {
        engine::Log::Error("[DLCLoadSceneWorker] level " + std::to_string(self->mLevel) +
                           " has no usable scene name; nothing downloaded");
        self->finish(false);
        co_return;
    }
    const std::string relative = "bundles/" + std::string(FileUtils::ScenesFolder) + sceneName;
    engine::Files::CreateDirectories(ScenesFolder());
    engine::Files::CreateDirectories(IncomingFolder());
    engine::Log::Info("[DLC_LOADER now loading:" + url + "]");

    // However the server behaves, the download ends within its budget (the need-load popup comes back
    // within about 35 s): three stalled bundle attempts with a second between them fit it exactly.
    const double deadline = engine::Time::RealtimeSinceStartup() + kBudgetSeconds;

    // The manifest first: it says how large the bundle may be and what it must be.
    auto received = std::make_shared<Received>();
    SourceLoader::Limits manifestLimits;
    manifestLimits.maxBytes = MaxManifestBytes;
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
        },
        manifestLimits);
    while (!received->manifestDone) co_await engine::WaitFrame();

    std::optional<engine::BundleManifest> manifest;
    if (!received->manifest.empty()) {
        std::string why;
        manifest = engine::BundleManifest::Parse(received->manifest, &why);
        if (!manifest) engine::Log::Error("[DLCLoadSceneWorker] the manifest of " + sceneName + " is refused: " + why);
    }

    bool success = false;
    if (manifest) {
        SourceLoader::Limits bundleLimits;
        bundleLimits.maxBytes = manifest->size;
        bundleLimits.deadline = deadline;
        SourceLoader bundleLoader;
        bundleLoader.LoadFile(
            url, staged, true, bundleLimits,
            [m = *manifest, sceneName](const std::string& path) { return m.VerifyFile(path, sceneName); },
            [self](float p) {
                self->mLoadProgressBundle = p;
                self->raiseProgress();
            },
            [received](bool ok) { received->bundle = ok ? 1 : 0; });
        while (received->bundle < 0) co_await engine::WaitFrame();
        if (received->bundle == 1) {
            PruneOldLevels();
            success = moveIntoPlace(staged, bundlePath, received->manifest);
        }
    }
    if (!success) engine::Log::Warning("[DLC_LOADER bundle not loaded!!!]" + relative);
    engine::Files::Delete(staged);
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

void DLCLoadSceneWorker::ForgetAll() {
    sActiveWorkers.clear();
    OnLoadCompleteEvent = nullptr;
}

// The engine's reset (tests, tools) forgets the downloads; their routines are gone with it.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&DLCLoadSceneWorker::ForgetAll);

}  // namespace brenlow::services
