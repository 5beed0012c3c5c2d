#pragma once

#include <coroutine>
#include <cstdint>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHostId.h"
#include "engine/routines/WaitKind.h"

namespace engine {

class WaitBase;

/// The scheduler's bookkeeping for one started routine and the nested routines it awaits.
struct RoutineRecord {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool used = false;
    bool running = false;
    bool stopRequested = false;
    RoutineHostId host;  // null for detached routines
    std::coroutine_handle<Routine::promise_type> root;
    std::coroutine_handle<> leaf;  // innermost coroutine, suspended at `wait`
    WaitBase* wait = nullptr;
    WaitKind kind = WaitKind::Poll;
    std::int64_t suspendedFrame = 0;
    std::int64_t suspendedFixedStep = 0;
    std::uint64_t suspendedPass = 0;  // scheduler pass during which it suspended
};

}  // namespace engine
