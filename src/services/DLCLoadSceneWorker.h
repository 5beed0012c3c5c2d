#pragma once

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
/// Both files are written atomically (temporary name, sync, rename) and the manifest last, after any
/// old manifest was removed: a scene counts as on disk only when both files are whole, and a crash
/// at any moment leaves at worst a bundle without manifest, which is downloaded again.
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
    /// True when the scene of absolute level `level` and its manifest are both in the download folder.
    static bool IsSceneOnDisk(int level);
    /// Deletes the files directly inside the download folder's "bundles/scenes" that belong to a level
    /// below the player's loop-relative level or to no scene of the catalogue.
    static void PruneOldLevels();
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
    static bool writeFiles(const std::string& bundlePath, const std::string& bundle, const std::string& manifest);
    void raiseProgress();
    void finish(bool success);

    static inline std::vector<std::shared_ptr<DLCLoadSceneWorker>> sActiveWorkers;

    int mLevel = 0;
    float mLoadProgressManifest = 0;
    float mLoadProgressBundle = 0;
    std::vector<CompleteCallback> mCompleteCallbacks;
};

}  // namespace brenlow::services
