#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/OwnedEvent.h"
#include "engine/routines/Routine.h"

namespace brenlow::services {

/// One download of a level's scene (its bundle and manifest) into the download folder. Requests for a
/// level that is already downloading join the running worker, so a scene is never fetched twice at
/// once. Before writing, the scenes of levels the player has passed are pruned.
///
/// The manifest comes first (one attempt, at most 64 KB) and must parse; it bounds the bundle, which is
/// streamed into a file of the "incoming" folder (up to three attempts, its size never above the
/// manifest's) and counts only when its size and SHA-256 match the manifest and it opens as a bundle
/// holding the level's scene. Only then is the pair moved into place: the old manifest removed, the
/// bundle renamed in, the manifest written atomically last. A scene counts as on disk only when both
/// files are there and agree in size, and a crash at any moment leaves at worst a bundle without
/// manifest, which is downloaded again. However the server behaves, a download ends within 32 s of
/// its start (the bundle's attempts share that deadline).
class DLCLoadSceneWorker : public std::enable_shared_from_this<DLCLoadSceneWorker> {
public:
    /// Receives true when both files were downloaded and written.
    using CompleteCallback = std::function<void(bool success)>;

    /// Progress of any download: the level and its progress from 0 to 1.
    static engine::OwnedEvent<DLCLoadSceneWorker, int, float> OnLoadProgressChangedEvent;
    /// Called with the level when a download ends, if set.
    static std::function<void(int level)> OnLoadCompleteEvent;

    /// Fetches the scene of absolute level `level`; `completeCallback` (may be empty) follows once.
    static void DownloadBundle(int level, CompleteCallback completeCallback);
    /// True when the scene of absolute level `level` and its manifest are both in the download folder,
    /// the manifest parses and the bundle has its size. A pair that cannot be right is removed (one
    /// line), so that it is downloaded again.
    static bool IsSceneOnDisk(int level);
    /// Removes the downloaded bundle of `sceneName` and its manifest (manifest first).
    static void RemoveScene(const std::string& sceneName);
    /// The limits of a manifest download.
    static constexpr std::uint64_t MaxManifestBytes = 64 * 1024;
    /// Deletes the files directly inside the download folder's "bundles/scenes" that belong to a level
    /// below the player's loop-relative level or to no scene of the catalogue.
    static void PruneOldLevels();
    /// Forgets every running download without calling anyone back (EngineModules::ResetAll runs it,
    /// after the routines that ran the downloads are gone).
    static void ForgetAll();
    /// Workers whose download runs.
    static const std::vector<std::shared_ptr<DLCLoadSceneWorker>>& ActiveWorkers() { return sActiveWorkers; }

    /// The level whose scene this worker fetches.
    int Level() const { return mLevel; }
    /// (bundle progress + manifest progress) × 0.5.
    float LoadProgress() const { return (mLoadProgressBundle + mLoadProgressManifest) * 0.5f; }
    /// Everyone waiting for this download.
    std::size_t CallbackCount() const { return mCompleteCallbacks.size(); }

private:
    static engine::Routine loadRoutine(std::shared_ptr<DLCLoadSceneWorker> self);
    static bool moveIntoPlace(const std::string& staged, const std::string& bundlePath, const std::string& manifest);
    void raiseProgress();
    void finish(bool success);

    static inline std::vector<std::shared_ptr<DLCLoadSceneWorker>> sActiveWorkers;

    int mLevel = 0;
    float mLoadProgressManifest = 0;
    float mLoadProgressBundle = 0;
    std::vector<CompleteCallback> mCompleteCallbacks;
};

}  // namespace brenlow::services
