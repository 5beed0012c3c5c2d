/*
 * Implements ownership of a coroutine frame and the transfer of control between nested routines.
 * Awaiting a routine links it to its parent and starts it; its final suspend point resumes that
 * parent.
 */
#include "engine/routines/Routine.h"

#include "engine/log/Log.h"
#include "engine/routines/detail/RoutineRecord.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control straight back to the routine that awaited it (no recursion).
    if (h.promise().parent) return h.promise().parent;
    return std::noop_coroutine();
}

// The exception ends only this routine: after logging, it reaches its final suspend point, so an
// awaiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("[Routine] uncaught exception: ") + e.what());
    } catch (...) {
        Log::Exception("[Routine] uncaught exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle) mHandle.destroy();
        mHandle = other.mHandle;
        other.mHandle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // Sharing the record lets a wait inside the nested routine register with the same scheduler
    // slot.
    mHandle.promise().record = parent.promise().record;
    mHandle.promise().parent = parent;
    return mHandle;
}

}  // namespace engine
