#pragma once

#include <cstdint>
#include <functional>

#include "ads/IAdPreloader.h"
#include "ads/IScreenBlocker.h"
#include "ads/PlacementId.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/state/RoutinerInstance.h"
#include "services/InterfaceRef.h"

namespace brenlow::ads {

/// The one place that waits for a rewarded video, shows it and says whether it was watched. One
/// request at a time: it asks the ad manager up to kPolls times, kPollSeconds apart, then shows the
/// video and answers its caller exactly once (true: watched to the end). The wait runs on the
/// detached runner, so it outlives the screen that asked; its indicator (the asking button) is held
/// weakly and is never touched once gone.
///
/// A new request cancels a request still polling (its caller hears false), but a request whose
/// video is on screen cannot be cancelled: a request made meanwhile is refused at once with false.
class TryWatchRewardAd {
public:
    TryWatchRewardAd() = delete;

    /// Polls for a ready video at most this many times.
    static constexpr int kPolls = 4;
    /// Seconds between two polls.
    static constexpr double kPollSeconds = 1.0;

    /// Starts a request for a video at `needPlacement`; `complete(true)` when one was watched, else
    /// `complete(false)`, exactly once. `preloader` (may be null) shows the wait; `blockScreen`
    /// swallows every touch until the request ends.
    static void TryWatch(bool blockScreen, IAdPreloader* preloader, PlacementId needPlacement,
                         std::function<void(bool)> complete);
    /// Cancels the request unless its video is on screen; its caller hears false.
    static void StopWatch();
    /// True while a request runs (polling or showing).
    static bool IsWatching();
    /// True while the request's video is on screen.
    static bool IsShowing();
    /// The touch blocker the requests switch (the interface registers it; null: none).
    static void SetScreenBlocker(IScreenBlocker* blocker);
    /// Forgets every request without calling anybody (a new main scene, tests).
    static void Reset();

private:
    static engine::Routine WatchRoutine(PlacementId needPlacement, std::uint64_t request);
    static void EndRequest(bool result);
    static void Block(bool block);

    static inline engine::Ref<game::RoutinerInstance> sWorker;
    static inline services::InterfaceRef<IAdPreloader> sPreloader;
    static inline std::function<void(bool)> sCompleteCallback;
    static inline services::InterfaceRef<IScreenBlocker> sScreenBlocker;
    static inline std::uint64_t sRequest = 0;  // numbers the requests, so a stopped one never answers
    static inline bool sRunning = false;
    static inline bool sShowing = false;
};

}  // namespace brenlow::ads
