#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

class WaitBase;
struct RoutineRecord;

/// A routine: a coroutine that runs over several frames, hosted by a behaviour or detached.
/// Write it as a member function or take inputs by value; `co_await` a wait, another routine or an
/// asynchronous operation. A started routine runs at once up to its first wait.
class Routine {
public:
    /// Coroutine promise; one type for every routine so nested routines share their record.
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(other.mHandle) { other.mHandle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when this object holds a coroutine.
    bool Valid() const { return static_cast<bool>(mHandle); }

    // Awaiting a routine inside another runs it at once as a nested routine; the outer one goes on when it ends.
    bool await_ready() const noexcept { return !mHandle || mHandle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const noexcept {}

    /// Releases the coroutine (the scheduler takes ownership).
    std::coroutine_handle<promise_type> Release() {
        auto h = mHandle;
        mHandle = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : mHandle(h) {}
    std::coroutine_handle<promise_type> mHandle;
};

}  // namespace engine
