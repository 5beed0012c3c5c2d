#pragma once

#include <memory>

#include "engine/tasks/CancellationToken.h"

namespace engine {

class CancellationState;

/// Owns cancellation for a group of tasks: hand out `Token()`, call `Cancel()` (typically in the
/// owner's OnDestroy). Destroying or disposing the source does not cancel: its tokens stay valid,
/// keep their last state, and drop their waiting callbacks since nothing can cancel them any more.
/// Main thread only.
class CancellationTokenSource {
public:
    /// A fresh source, not canceled.
    CancellationTokenSource();
    ~CancellationTokenSource();
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;
    /// Takes over `other`'s tokens; `other` is left disposed.
    CancellationTokenSource(CancellationTokenSource&& other) noexcept;
    /// Disposes this source and takes over `other`'s tokens.
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;

    /// A token that observes this source (still valid, with the final state, after Dispose).
    CancellationToken Token() const;
    /// Requests cancellation: tokens report it at once and registered callbacks run now, in order.
    void Cancel();
    /// Cancels at the first pump at which `seconds` have passed on the tasks' time source; a later
    /// call replaces the earlier time. Zero, negative or NaN cancels at the next pump; infinity disarms.
    void CancelAfter(double seconds);
    /// True once cancellation was requested.
    bool IsCancellationRequested() const;
    /// Lets go of the source now, as destroying it would; Cancel and CancelAfter then do nothing.
    void Dispose();
    /// True after Dispose (or after being moved from).
    bool IsDisposed() const;

private:
    std::shared_ptr<CancellationState> mState;
    bool mDisposed = false;
};

}  // namespace engine
