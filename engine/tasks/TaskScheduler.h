#pragma once

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskState.h"

namespace engine {

/// Resumes tasks on the main thread. Everything a task waits for ends up here: coroutines to resume,
/// continuations to run, timers of pending delays and work posted from other threads. `Pump` runs it
/// all, once per frame in FramePhase::Tasks after `Install`.
///
/// Order inside one pump: work posted from threads, then everything queued for "the next pump"
/// (NextFrame/Yield waiters and continuations attached to finished tasks), then delays that are due
/// or whose token was canceled, then, in a loop, whatever those completions queue. The loop is flat:
/// a chain of a thousand tasks awaiting each other unwinds one resume at a time, never recursively.
///
/// Only `Post` may be called from other threads.
class TaskScheduler {
public:
    /// A source of seconds; delays and CancelAfter measure against it.
    using TimeSource = std::function<double()>;

    /// Registers the pump on the frame loop (FramePhase::Tasks); calling it again changes nothing.
    static void Install();
    /// Takes the pump off the frame loop.
    static void Uninstall();
    /// Runs everything that is due; a call from inside a pump is refused with a log line.
    static void Pump();
    /// Queues `work` to run on the main thread in the next pump. Safe from any thread.
    static void Post(std::function<void()> work);

    /// Sets the clock of delays (null restores the default, Time::RealtimeSinceStartup).
    static void SetTimeSource(TimeSource source);
    /// The time of the current time source, in seconds.
    static double Now();
    /// Makes room for `count` pending delays so arming them allocates nothing more.
    static void ReserveTimers(std::size_t count);
    /// Number of delays not yet due.
    static std::size_t PendingTimers();
    /// Number of coroutines and continuations queued for the current or the next pump.
    static std::size_t QueuedWork();
    /// True on the thread that started the program (the main thread).
    static bool IsMainThread();

    /// Tears everything down: pending delays complete as Canceled and every suspended task frame is
    /// destroyed without being resumed; queued continuations and posted work are dropped; the time
    /// source goes back to the default. For shutdown and between tests.
    static void Reset();

    /// Queues a suspended coroutine to resume in the pump (the one under way, if any). Task internals.
    static void EnqueueResume(std::coroutine_handle<> handle);
    /// Queues a continuation to run in the pump (the one under way, if any). Task internals.
    static void EnqueueCallback(std::function<void()> callback);
    /// Queues a continuation for the next pump, never the one under way. Task internals.
    static void EnqueueNextPump(std::function<void()> callback);
    /// Queues a suspended coroutine for the next pump. Task internals.
    static void EnqueueNextFrame(std::coroutine_handle<> handle);
    /// Queues a finished-early coroutine frame to be destroyed by the pump. Task internals.
    static void EnqueueDestroy(std::coroutine_handle<> handle);
    /// Arms a timer completing `state` once Now() reaches `due`, or as Canceled once `token` is. Task internals.
    static void AddTimer(double due, std::shared_ptr<TaskState<void>> state, CancellationToken token);
};

}  // namespace engine
