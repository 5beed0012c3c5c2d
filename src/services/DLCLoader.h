#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/events/EventConnection.h"
#include "engine/routines/Routine.h"
#include "services/IDLCLoader.h"
#include "services/IDownloadProgressView.h"
#include "services/INeedLoadPopup.h"
#include "services/InterfaceRef.h"

namespace brenlow::services {

/// Downloadable level scenes: keeps a queue of levels whose scenes are fetched ahead of the player in
/// the background, holds the level loop with the need-load popup while the next level's scene is
/// missing, and opens a level's bundle from the package or the download folder.
///
/// With B = DLC_ScenesBeginLoadAtLevel, C = DLC_ScenesToCache and A = DLC_ScenesToCacheAfterDLCLevel, a
/// new level L whose number within its pass is R queues nothing while R < B − C, from R = B − 1 on the
/// levels L + 1 … L + A − 1, and always L + C, each only when it is downloadable (its number within its
/// own pass is at least B), so later passes fetch ahead like the first and never ask the server for a
/// packaged scene. Everything is off unless DLC_Active is 1. The interface registers the popup and
/// the progress view it shows (SetNeedLoadPopup, SetProgressView); without them the loader waits a
/// second per attempt.
class DLCLoader : public engine::Behaviour, public IDLCLoader {
public:
    /// The live instance, or null.
    static DLCLoader* sInstance;

    /// Seconds the background queue waits when it is empty.
    static constexpr double kIdleWait = 1.0;
    /// Seconds before a failed background download is tried again.
    static constexpr double kRetryWait = 5.0;

    /// Opens the scene bundle of `levelDiff`: from the download folder for levels from B on while
    /// downloads are active, else from the package; the template or null goes to `complete`. A
    /// downloaded scene that does not open is removed and downloaded again before null is reported.
    void LoadScene(const game::LevelDiff& levelDiff, SceneCallback complete) override;
    /// Calls `complete` at once when the scene of `level` is not downloadable or already on disk;
    /// otherwise holds the loop with the need-load popup, one download attempt per OK tap, until it is.
    void CheckNeedLoadSceneLogic(int level, std::function<void()> complete) override;

    /// Feeds the queue for the new absolute level `level` (subscribed to the level's change).
    void OnLevelChanged(int level);
    /// The levels waiting for download, in order of entry.
    const std::vector<int>& LoadScenesQueue() const { return mLoadScenesQueue; }

    /// The level number within the current pass through the catalogue for absolute level `level`.
    static int LoopRelativeLevel(int level);
    /// The level number within the pass that absolute level `level` belongs to (1 … MaxLoopLevel).
    static int LevelWithinItsPass(int level);
    /// True when the scene of absolute level `level` is downloaded rather than shipped.
    static bool IsDownloadable(int level);

    /// Registers the popup that holds the level loop while a scene must be downloaded (a component;
    /// null: none). Held weakly: a destroyed popup reads as none.
    static void SetNeedLoadPopup(INeedLoadPopup* popup);
    /// Registers the view that shows a download's progress (a component; null: none), held weakly.
    static void SetProgressView(IDownloadProgressView* view);
    /// The registered popup, while it lives.
    static INeedLoadPopup* NeedLoadPopup() { return sNeedLoadPopup.Get(); }
    /// The registered progress view, while it lives.
    static IDownloadProgressView* ProgressView() { return sProgressView.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline InterfaceRef<INeedLoadPopup> sNeedLoadPopup;
    static inline InterfaceRef<IDownloadProgressView> sProgressView;

    engine::Routine backgroundLoadRoutine();
    engine::Routine needLoadRoutine(int level, std::function<void()> complete);
    // Opens a downloaded scene; one that does not open is removed, fetched again and opened once more.
    static engine::Routine loadDownloadedScene(std::string url, std::string sceneName, int level, SceneCallback complete);
    void onLoadProgress(int level, float progress);

    std::vector<int> mLoadScenesQueue;
    engine::EventConnection mLevelChanged;
    // The level whose progress the preloader shows while the need-load routine downloads it, and the
    // subscription that follows it.
    int mProgressLevel = 0;
    engine::EventConnection mProgressConnection;
};

}  // namespace brenlow::services
