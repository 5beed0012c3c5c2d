/*
 * Delivers a cancellation to the callbacks waiting for it. Register files a callback under a fresh
 * id; Cancel flips the flag once, moves the waiting list aside and runs it in order. Unregister
 * searches both lists, so a callback can still be withdrawn while earlier ones run.
 */
#include "engine/tasks/detail/CancellationState.h"

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

void RunCancelCallback(std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Cancellation callback threw: ") + e.what());
    } catch (...) {
        Log::Exception("Cancellation callback threw an unknown exception");
    }
}

}  // namespace

bool CancellationState::Cancel() {
    if (mCanceled.exchange(true, std::memory_order_acq_rel)) return false;
    mRunning = std::move(mCallbacks);
    mCallbacks.clear();
    for (std::size_t i = 0; i < mRunning.size(); ++i) {
        // The slot is emptied before the call, so a callback that unregisters its own id gets
        // false and is not destroyed while it runs.
        std::function<void()> fn = std::move(mRunning[i].second);
        mRunning[i].second = nullptr;
        if (fn) RunCancelCallback(fn);
    }
    mRunning.clear();
    return true;
}

std::uint64_t CancellationState::Register(std::function<void()> callback) {
    if (!callback) return 0;
    // Tested before mSourceGone, so a token canceled before its source went away still runs late
    // callbacks.
    if (IsCancellationRequested()) {
        RunCancelCallback(callback);
        return 0;
    }
    if (mSourceGone) return 0;
    const std::uint64_t id = mNextId++;
    mCallbacks.emplace_back(id, std::move(callback));
    return id;
}

bool CancellationState::Unregister(std::uint64_t id) {
    if (id == 0) return false;
    for (auto* list : {&mCallbacks, &mRunning}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->first != id || !it->second) continue;
            if (list == &mCallbacks) {
                list->erase(it);
            } else {
                // Blanked rather than erased: Cancel walks this list by index, and erasing would
                // shift a later callback out of its path.
                it->second = nullptr;
            }
            return true;
        }
    }
    return false;
}

void CancellationState::DetachSource() {
    mSourceGone = true;
    ++mCancelAfterGeneration;
    // Dropping releases whatever the callbacks hold; they could never run now.
    std::vector<std::pair<std::uint64_t, std::function<void()>>> dropped = std::move(mCallbacks);
    mCallbacks.clear();
}

}  // namespace engine
