/*
 * Forwards queries and registrations to the shared cancellation state; a token without one answers
 * false and registers nothing.
 */
#include "engine/tasks/CancellationToken.h"

#include <utility>

#include "engine/tasks/detail/CancellationState.h"

namespace engine {

CancellationToken::CancellationToken(std::shared_ptr<CancellationState> state) : mState(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const { return mState && mState->IsCancellationRequested(); }

bool CancellationToken::CanBeCanceled() const { return mState && mState->CanBeCanceled(); }

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!mState) return {};
    const std::uint64_t id = mState->Register(std::move(callback));
    // Id 0 stands for no waiting callback, so the caller gets an empty registration whose
    // Unregister returns false.
    if (id == 0) return {};
    return CancellationTokenRegistration(mState, id);
}

}  // namespace engine
