/*
 * Reaches the cancellation state through a weak pointer, so a registration that outlives the state
 * reports false.
 */
#include "engine/tasks/CancellationTokenRegistration.h"

#include <utility>

#include "engine/tasks/detail/CancellationState.h"

namespace engine {

CancellationTokenRegistration::CancellationTokenRegistration(std::weak_ptr<CancellationState> state,
                                                             std::uint64_t id)
    : mState(std::move(state)), mId(id) {}

bool CancellationTokenRegistration::Unregister() {
    std::shared_ptr<CancellationState> state = mState.lock();
    const std::uint64_t id = mId;
    // Cleared before the state is asked, so a second Unregister on this object returns false; a
    // copy keeps its own id and still asks.
    mState.reset();
    mId = 0;
    return state && state->Unregister(id);
}

bool CancellationTokenRegistration::IsRegistered() const {
    std::shared_ptr<CancellationState> state = mState.lock();
    return state && mId != 0 && !state->IsCancellationRequested() && !state->SourceGone();
}

}  // namespace engine
