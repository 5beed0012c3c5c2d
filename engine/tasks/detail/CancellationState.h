#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// What a cancellation source and all its tokens share. Tokens keep it alive, so a token that
/// outlives its source stays valid and keeps reporting the last state. The flag may be read from any
/// thread; registering, unregistering and canceling happen on the main thread.
class CancellationState {
public:
    /// True once cancellation was requested.
    bool IsCancellationRequested() const { return mCanceled.load(std::memory_order_acquire); }
    /// True while the source exists or cancellation already happened (a token that can still change, or has).
    bool CanBeCanceled() const { return !mSourceGone || IsCancellationRequested(); }

    /// Requests cancellation and runs the registered callbacks in registration order; false if it was already requested.
    bool Cancel();
    /// Registers `callback`; returns its id, or 0 when it will never be kept (already canceled: it ran at once; or the source is gone).
    std::uint64_t Register(std::function<void()> callback);
    /// Removes a callback that has not run yet; false if it was not waiting.
    bool Unregister(std::uint64_t id);
    /// The source is gone: nobody can cancel any more, so waiting callbacks are dropped.
    void DetachSource();
    /// True once the source is gone.
    bool SourceGone() const { return mSourceGone; }
    /// A counter that CancelAfter bumps so only its latest timer may fire.
    std::uint64_t NextCancelAfterGeneration() { return ++mCancelAfterGeneration; }
    /// The generation of the latest CancelAfter.
    std::uint64_t CancelAfterGeneration() const { return mCancelAfterGeneration; }

private:
    std::atomic<bool> mCanceled{false};
    bool mSourceGone = false;
    std::uint64_t mNextId = 1;
    std::uint64_t mCancelAfterGeneration = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> mCallbacks;
    // The callbacks of a cancellation under way, so one of them can still unregister a later one.
    std::vector<std::pair<std::uint64_t, std::function<void()>>> mRunning;
};

}  // namespace engine
