#pragma once

#include <coroutine>

#include "engine/routines/Routine.h"
#include "engine/routines/WaitKind.h"

namespace engine {

/// Base of every wait a routine can co_await. The wait lives in the routine's frame while it is
/// suspended, so the scheduler keeps only a pointer to it: waiting allocates nothing.
class WaitBase {
public:
    virtual ~WaitBase() = default;
    /// True once the routine may go on. Tested when awaited and then once per frame.
    virtual bool Ready() = 0;
    /// Which pass of the frame tests this wait.
    virtual WaitKind Kind() const { return WaitKind::Poll; }

    bool await_ready() { return Ready(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

}  // namespace engine
