/*
 * Drives one cancellation state shared with the tokens. Cancel acts on it directly, CancelAfter
 * through a Delay continuation run by the scheduler's pump. Dispose only detaches from it, after
 * which both calls log a warning and do nothing.
 */
#include "engine/tasks/CancellationTokenSource.h"

#include <cmath>
#include <utility>

#include "engine/log/Log.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/detail/CancellationState.h"

namespace engine {

CancellationTokenSource::CancellationTokenSource() : mState(std::make_shared<CancellationState>()) {}

CancellationTokenSource::~CancellationTokenSource() { Dispose(); }

CancellationTokenSource::CancellationTokenSource(CancellationTokenSource&& other) noexcept
    : mState(std::move(other.mState)), mDisposed(other.mDisposed) {
    // The moved pointer is null already; the flag makes `other` report disposed and lets its
    // destructor return early from Dispose.
    other.mDisposed = true;
}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        // Must come before the pointer is replaced, or the old state would never be told that its
        // source is gone.
        Dispose();
        mState = std::move(other.mState);
        mDisposed = other.mDisposed;
        other.mDisposed = true;
    }
    return *this;
}

CancellationToken CancellationTokenSource::Token() const { return CancellationToken(mState); }

void CancellationTokenSource::Cancel() {
    if (mDisposed || !mState) {
        Log::Warning("CancellationTokenSource::Cancel on a disposed source; ignored");
        return;
    }
    mState->Cancel();
}

void CancellationTokenSource::CancelAfter(double seconds) {
    if (mDisposed || !mState) {
        Log::Warning("CancellationTokenSource::CancelAfter on a disposed source; ignored");
        return;
    }
    if (mState->IsCancellationRequested()) return;
    // Taken before the infinity check so that infinity also disarms: a 5 second timer armed
    // earlier then finds a different generation and does nothing.
    const std::uint64_t generation = mState->NextCancelAfterGeneration();
    if (std::isinf(seconds) && seconds > 0) return;
    // The timer holds the state only weakly: a source dropped before the time comes costs nothing.
    std::weak_ptr<CancellationState> weak = mState;
    // Zero, negative or NaN gives a Delay that is already complete, yet its continuation waits for
    // the next pump, so Cancel does not run inside this call.
    Delay(seconds).ContinueWith([weak, generation](const Task<void>&) {
        std::shared_ptr<CancellationState> state = weak.lock();
        if (state && !state->SourceGone() && state->CancelAfterGeneration() == generation) state->Cancel();
    });
}

bool CancellationTokenSource::IsCancellationRequested() const { return mState && mState->IsCancellationRequested(); }

void CancellationTokenSource::Dispose() {
    if (mDisposed) return;
    mDisposed = true;
    if (mState) mState->DetachSource();
}

bool CancellationTokenSource::IsDisposed() const { return mDisposed; }

}  // namespace engine
