/*
 * Tests tasks as coroutines: how they complete, fault, get canceled, are awaited, continued and
 * combined, and what a scheduler reset does to them. A body runs inside the call until its first
 * real wait; after that, completing the awaited task makes it ready and a Pump resumes it. Many
 * tests therefore complete a TaskCompletionSource or move the fixture's clock, check that nothing
 * has happened yet where a pump is needed, then pump and check again. The small coroutines at the
 * top are shared by these tests and report through shared_ptr values that outlive their frames.
 */
#include "engine/tasks/Task.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/CancelTask.h"
#include "engine/tasks/CancellationTokenSource.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/NextFrame.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/WhenAll.h"
#include "engine/tasks/WhenAny.h"
#include "tests/engine/tasks/TaskTestSupport.h"

namespace engine {
namespace {

using TaskTest = engine::testing::TaskFixture;

// ---- bodies used by the tests (parameters by value: they outlive the call) ----

Task<int> Immediate(int value) { co_return value; }

// Both awaited tasks are already complete, so the body never suspends and returns 1 + 2 = 3 within
// the call.
Task<int> SumOfImmediates() {
    const int a = co_await Immediate(1);
    const int b = co_await Task<int>::FromResult(2);
    co_return a + b;
}

// Runs until its token is canceled or the delay is over, counting the steps it got through.
Task<int> Worker(CancellationToken token, std::shared_ptr<int> steps) {
    // With a token that is already canceled the body ends here, before the first step is counted.
    co_await CancelTask(token);
    ++*steps;
    Task<void> wait = Delay(1.0, token);
    co_await wait;
    // Looks at the token again after the wait, so a cancel during the delay leaves the step count
    // at 1 instead of 2.
    co_await CancelTask(token);
    ++*steps;
    co_return 7;
}

// Builds depth + 1 frames, the innermost one waiting on gate. That one returns 0 and each caller
// adds 1, so the result equals the starting depth.
Task<int> Nested(int depth, Task<void> gate) {
    if (depth == 0) {
        co_await gate;
        co_return 0;
    }
    const int inner = co_await Nested(depth - 1, gate);
    co_return inner + 1;
}

// Adds one to the task before it, so a chain of n links on a root value of 0 ends in n.
Task<int> Link(Task<int> previous) {
    const int value = co_await previous;
    co_return value + 1;
}

// The value of when picks the point of failure: 0 throws before any suspension, 1 throws a
// standard exception after the gate, and 2 throws an int, which has no what() text to report.
// Other values return 1.
Task<int> ThrowsAt(int when, Task<void> gate) {
    if (when == 0) throw std::runtime_error("thrown at once");
    co_await gate;
    if (when == 1) throw std::runtime_error("thrown after a wait");
    if (when == 2) throw 42;
    co_return 1;
}

// Records the status of inner after awaiting it, which shows that the body carries on even when
// inner failed.
Task<int> AwaitAndReport(Task<int> inner, std::shared_ptr<TaskStatus> seen) {
    // When inner has faulted this yields 0, the default int, instead of rethrowing.
    const int value = co_await inner;
    *seen = inner.Status();
    co_return value;
}

// The first Yield is reached inside the call, so count stays 0 until a pump. The pump that makes
// the last increment also finishes the task.
Task<void> CountFrames(int frames, std::shared_ptr<int> count) {
    for (int i = 0; i < frames; ++i) {
        co_await Yield();
        ++*count;
    }
}

// Sets a flag when its frame goes away.
struct Sentinel {
    // Shared with the test, which can still read the flag after the frame holding this object is
    // gone.
    std::shared_ptr<bool> destroyed;
    ~Sentinel() { *destroyed = true; }
};

// CancelTask without a token ends the body unconditionally. The sentinel lives in the coroutine
// frame, so its flag tells when the frame is destroyed, which is later than the moment the task
// becomes canceled.
Task<int> CancelsItself(std::shared_ptr<bool> destroyed, std::shared_ptr<bool> ranPastCancel) {
    Sentinel sentinel{destroyed};
    co_await CancelTask();
    *ranPastCancel = true;
    co_return 1;
}

// Stays suspended until gate completes; in the teardown tests that never happens, so the sentinel
// goes away just because the scheduler destroys the frame.
Task<void> WaitsForever(Task<void> gate, std::shared_ptr<bool> destroyed) {
    Sentinel sentinel{destroyed};
    co_await gate;
}

// ---- cancellation ----

enum class CancelAt { BeforeStart, DuringDelay, AfterCompletion };

// One moment at which the token is canceled, with the status and the number of Worker steps that
// must result.
struct CancelCase {
    const char* name;
    CancelAt when;
    TaskStatus expected;
    int steps;
};

class TaskCancellationTest : public engine::testing::TaskFixture,
                             public ::testing::WithParamInterface<CancelCase> {};

// Runs the same Worker for three cancel moments. Whatever the moment, no timer may stay behind,
// which would mean that a canceled delay is still armed.
TEST_P(TaskCancellationTest, ObservesItsToken) {
    const CancelCase& c = GetParam();
    CancellationTokenSource source;
    auto steps = std::make_shared<int>(0);
    // Must come before the Worker call, because the body starts running inside it and reads the
    // token first thing.
    if (c.when == CancelAt::BeforeStart) source.Cancel();
    Task<int> task = Worker(source.Token(), steps);
    if (c.when == CancelAt::DuringDelay) {
        // Half of the one second delay has passed, so the pump after the cancel can complete the
        // wait just through the token, not through the clock.
        Advance(0.5);
        source.Cancel();
        EXPECT_FALSE(task.IsCompleted()) << "the delay notices the token at the next pump";
        TaskScheduler::Pump();
    }
    if (c.when == CancelAt::AfterCompletion) {
        // This single pump fires the delay and also resumes the body to its end, so the later
        // cancel finds a finished task and must not change its status.
        Advance(1.0);
        ASSERT_TRUE(task.IsSucceeded());
        source.Cancel();
        TaskScheduler::Pump();
    }
    EXPECT_EQ(task.Status(), c.expected);
    EXPECT_EQ(*steps, c.steps);
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);
    // Result is read just for a success; reading it from another outcome would log an error and
    // return the default.
    if (c.expected == TaskStatus::Succeeded) {
        EXPECT_EQ(task.Result(), 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskCancellationTest,
                         ::testing::Values(CancelCase{"BeforeStart", CancelAt::BeforeStart, TaskStatus::Canceled, 0},
                                           CancelCase{"DuringDelay", CancelAt::DuringDelay, TaskStatus::Canceled, 1},
                                           CancelCase{"AfterCompletion", CancelAt::AfterCompletion,
                                                      TaskStatus::Succeeded, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, CancelTaskEndsTheBodyAndReleasesItsFrameInThePump) {
    auto destroyed = std::make_shared<bool>(false);
    auto ranPast = std::make_shared<bool>(false);
    Task<int> task = CancelsItself(destroyed, ranPast);
    // The status changes inside the call, but the frame is still alive at this point and is
    // released by the pump below.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_FALSE(*destroyed);
    TaskScheduler::Pump();
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(*ranPast);
}

// ---- synchronous completion, nesting, faults ----

TEST_F(TaskTest, AwaitingTasksThatCompleteSynchronouslyCostsNoPump) {
    Task<int> task = SumOfImmediates();
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 3);
    // An empty queue proves that no resumption was scheduled on the way, not merely that the
    // result arrived early.
    EXPECT_EQ(TaskScheduler::QueuedWork(), 0u);
}

// Resumptions that become ready during a pump run in that same pump, unlike callbacks posted
// during one. That is why 1001 suspended frames can finish with a single Pump, giving 1000 as the
// result.
TEST_F(TaskTest, ThousandNestedAwaitsUnwindInOnePump) {
    TaskCompletionSource<void> gate;
    Task<int> task = Nested(1000, gate.GetTask());
    EXPECT_FALSE(task.IsCompleted());
    gate.SetResult();
    EXPECT_FALSE(task.IsCompleted()) << "completion resumes awaiters from the pump, not inside SetResult";
    TaskScheduler::Pump();
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 1000);
}

TEST_F(TaskTest, LongChainResumesFromALoopNotTheStack) {
    // Far deeper than any stack would take if each completion resumed the next one recursively.
    constexpr int kLinks = 100000;
    TaskCompletionSource<int> root;
    Task<int> last = root.GetTask();
    // Overwriting last drops the test's handle to the earlier task, but the new link's frame keeps
    // its own copy as a parameter, so the chain stays alive.
    for (int i = 0; i < kLinks; ++i) last = Link(last);
    root.SetResult(0);
    TaskScheduler::Pump();
    ASSERT_TRUE(last.IsSucceeded());
    EXPECT_EQ(last.Result(), kLinks);
}

// A point at which ThrowsAt fails and the error text expected for it. needsPump is false when the
// throw happens before the first wait, since the task is then faulted as soon as the call returns.
struct ThrowCase {
    const char* name;
    int when;
    bool needsPump;
    const char* error;
};

class TaskFaultTest : public engine::testing::TaskFixture, public ::testing::WithParamInterface<ThrowCase> {};

// The awaiting task is started before the gate opens. With when at 0 it finds a faulted task and
// finishes at once; with 1 or 2 both bodies are suspended, and one pump takes the fault through
// the inner task and then lets the outer one finish.
TEST_P(TaskFaultTest, ExceptionsBecomeFaulted) {
    const ThrowCase& c = GetParam();
    TaskCompletionSource<void> gate;
    // Starts as Running, a value no finished task has, so a body that never wrote its observation
    // fails the check below.
    auto seen = std::make_shared<TaskStatus>(TaskStatus::Running);
    Task<int> task = ThrowsAt(c.when, gate.GetTask());
    Task<int> outer = AwaitAndReport(task, seen);
    gate.SetResult();
    if (c.needsPump) {
        EXPECT_FALSE(task.IsCompleted());
        TaskScheduler::Pump();
    }
    EXPECT_TRUE(task.IsFaulted());
    // A thrown std::exception passes on its what() text, while the thrown int becomes the fixed
    // text "unknown exception".
    EXPECT_EQ(task.Error(), c.error);
    // The awaiting task is not torn down: it sees the status and gets T{}.
    EXPECT_EQ(*seen, TaskStatus::Faulted);
    ASSERT_TRUE(outer.IsSucceeded());
    EXPECT_EQ(outer.Result(), 0);
    EXPECT_FALSE(mErrors.empty()) << "a fault is logged";
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskFaultTest,
                         ::testing::Values(ThrowCase{"BeforeFirstWait", 0, false, "thrown at once"},
                                           ThrowCase{"AfterAWait", 1, true, "thrown after a wait"},
                                           ThrowCase{"NotAnException", 2, true, "unknown exception"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ResultOfATaskThatDidNotSucceedIsTheDefaultAndLogged) {
    EXPECT_EQ(Task<int>::FromCanceled().Result(), 0);
    EXPECT_EQ(Task<std::string>::FromError("no").Result(), "");
    // The two reads above leave two messages in total.
    EXPECT_EQ(mErrors.size(), 2u);
    // A default-constructed task counts as canceled, so code that waits on it is not left hanging.
    Task<int> none;
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_TRUE(none.IsCanceled());
}

// ---- frames ----

TEST_F(TaskTest, YieldResumesOnceEachPump) {
    auto count = std::make_shared<int>(0);
    Task<void> task = CountFrames(3, count);
    for (int pump = 1; pump <= 3; ++pump) {
        // Checked before each pump as well, so an increment that came early, for instance inside
        // the call, would be caught.
        EXPECT_EQ(*count, pump - 1);
        TaskScheduler::Pump();
        EXPECT_EQ(*count, pump);
    }
    EXPECT_TRUE(task.IsSucceeded());
}

// ---- ContinueWith ----

enum class Outcome { Succeed, Fault, Cancel };

// One outcome, and whether the continuation is attached before or after the source completes. Both
// orders must behave the same.
struct ContinueCase {
    const char* name;
    Outcome outcome;
    bool attachAfterCompletion;
    TaskStatus expected;
};

class TaskContinueWithTest : public engine::testing::TaskFixture,
                             public ::testing::WithParamInterface<ContinueCase> {};

// Neither attaching to a finished task nor completing one with a continuation may call back
// directly; seen has to be empty until the pump.
TEST_P(TaskContinueWithTest, RunsOnceFromThePumpNeverInsideTheCall) {
    const ContinueCase& c = GetParam();
    TaskCompletionSource<int> source;
    std::vector<TaskStatus> seen;
    // The marker -1 is kept when the callback sees a fault or a cancel, while a success replaces
    // it with 5.
    int result = -1;
    auto attach = [&] {
        source.GetTask().ContinueWith([&](const Task<int>& t) {
            seen.push_back(t.Status());
            if (t.IsSucceeded()) result = t.Result();
        });
    };
    auto complete = [&] {
        if (c.outcome == Outcome::Succeed) source.SetResult(5);
        if (c.outcome == Outcome::Fault) source.SetError("broken");
        if (c.outcome == Outcome::Cancel) source.SetCanceled();
    };
    if (c.attachAfterCompletion) {
        complete();
        attach();
    } else {
        attach();
        complete();
    }
    EXPECT_TRUE(seen.empty());
    TaskScheduler::Pump();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.expected);
    EXPECT_EQ(result, c.outcome == Outcome::Succeed ? 5 : -1);
    // A second pump shows that the continuation was removed after it ran.
    TaskScheduler::Pump();
    EXPECT_EQ(seen.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskContinueWithTest,
    ::testing::Values(ContinueCase{"Succeeded", Outcome::Succeed, false, TaskStatus::Succeeded},
                      ContinueCase{"Faulted", Outcome::Fault, false, TaskStatus::Faulted},
                      ContinueCase{"Canceled", Outcome::Cancel, false, TaskStatus::Canceled},
                      ContinueCase{"AlreadySucceeded", Outcome::Succeed, true, TaskStatus::Succeeded},
                      ContinueCase{"AlreadyFaulted", Outcome::Fault, true, TaskStatus::Faulted},
                      ContinueCase{"AlreadyCanceled", Outcome::Cancel, true, TaskStatus::Canceled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, ContinueWithOnAFinishedTaskWaitsForTheNextPumpEvenInsideOne) {
    // A continuation that re-arms itself on a finished task must not spin one pump forever.
    Task<void> done = Task<void>::FromResult();
    int runs = 0;
    // Needs a named std::function, since the lambda passes itself on by referring to again.
    std::function<void(const Task<void>&)> again = [&](const Task<void>& t) {
        ++runs;
        t.ContinueWith(again);
    };
    done.ContinueWith(again);
    for (int pump = 1; pump <= 3; ++pump) {
        // Each round runs the callback once, and the copy it attaches from inside waits for the
        // next round, so runs matches the pump number.
        TaskScheduler::Pump();
        EXPECT_EQ(runs, pump);
    }
}

// The second quarter second completes the delay, and its continuation runs in that very pump. The
// extra pump of waiting applies when the task was already finished at the time of attaching.
TEST_F(TaskTest, ContinueWithOfADelayRunsInThePumpThatCompletesIt) {
    Task<void> wait = Delay(0.5);
    bool ran = false;
    wait.ContinueWith([&](const Task<void>& t) { ran = t.IsSucceeded(); });
    Advance(0.25);
    EXPECT_FALSE(ran);
    Advance(0.25);
    EXPECT_TRUE(ran);
}

// ---- WhenAll / WhenAny ----

struct CombineCase {
    const char* name;
    std::vector<Outcome> outcomes;  // applied in list order
    TaskStatus whenAll;
    // Empty unless the combined status is Faulted, in which case it is the text of the first input
    // that faulted.
    std::string error;
};

class TaskWhenAllTest : public engine::testing::TaskFixture, public ::testing::WithParamInterface<CombineCase> {};

// There is no Pump here: both combined tasks complete inside the call that completes an input.
// WhenAny settles on the first one, WhenAll on the last.
TEST_P(TaskWhenAllTest, CompletesOnceEveryInputHas) {
    const CombineCase& c = GetParam();
    std::vector<TaskCompletionSource<int>> sources(c.outcomes.size());
    std::vector<Task<int>> tasks;
    for (const auto& s : sources) tasks.push_back(s.GetTask());
    Task<void> all = WhenAll(tasks);
    Task<std::size_t> any = WhenAny(tasks);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Holds before each source completes, so an early fault or cancel must not end WhenAll
        // while other inputs are pending.
        EXPECT_FALSE(all.IsCompleted());
        if (c.outcomes[i] == Outcome::Succeed) sources[i].SetResult(static_cast<int>(i));
        // The index in the text tells which fault was kept. In FaultBeatsCancel the inputs end as
        // canceled, "failed 1" and "failed 2", and WhenAll must report "failed 1", not the earlier
        // cancel.
        if (c.outcomes[i] == Outcome::Fault) sources[i].SetError("failed " + std::to_string(i));
        if (c.outcomes[i] == Outcome::Cancel) sources[i].SetCanceled();
        ASSERT_TRUE(any.IsSucceeded());
        EXPECT_EQ(any.Result(), 0u) << "the first to complete wins, whatever its outcome";
    }
    EXPECT_EQ(all.Status(), c.whenAll);
    EXPECT_EQ(all.Error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskWhenAllTest,
    ::testing::Values(
        CombineCase{"AllSucceed", {Outcome::Succeed, Outcome::Succeed, Outcome::Succeed}, TaskStatus::Succeeded, ""},
        CombineCase{"FaultBeatsCancel", {Outcome::Cancel, Outcome::Fault, Outcome::Fault}, TaskStatus::Faulted,
                    "failed 1"},
        CombineCase{"OneCanceled", {Outcome::Succeed, Outcome::Cancel, Outcome::Succeed}, TaskStatus::Canceled, ""},
        CombineCase{"Single", {Outcome::Succeed}, TaskStatus::Succeeded, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With no inputs WhenAll has nothing to wait for and succeeds, whereas WhenAny has no index to
// give, so it faults and logs one error.
TEST_F(TaskTest, CombinatorsOfFinishedOrEmptyListsCompleteAtOnce) {
    EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsSucceeded());
    Task<std::size_t> none = WhenAny(std::vector<Task<int>>{});
    EXPECT_TRUE(none.IsFaulted());
    EXPECT_EQ(mErrors.size(), 1u);

    TaskCompletionSource<int> pending;
    // Inputs of different result types can be mixed. The first is pending and the other two are
    // finished, so the earliest finished one in argument order wins, even though it was canceled.
    Task<std::size_t> any = WhenAny(pending.GetTask(), Task<void>::FromCanceled(), Task<int>::FromResult(1));
    ASSERT_TRUE(any.IsSucceeded());
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_TRUE(WhenAll(Task<int>::FromResult(1), Task<void>::FromResult()).IsSucceeded());
}

// Index 0 is the service and index 1 the delay, so the result is true just when the service
// finished first. The token is for the delay: it lets the caller end a timer that is still running
// after the service has won.
Task<bool> StartsWithinLimit(Task<void> service, double limit, CancellationToken token) {
    Task<std::size_t> first = WhenAny(service, Delay(limit, token));
    const std::size_t index = co_await first;
    co_return index == 0;
}

TEST_F(TaskTest, WhenAnyWithADelayIsATimeLimit) {
    CancellationTokenSource source;
    TaskCompletionSource<void> slow;
    Task<bool> limited = StartsWithinLimit(slow.GetTask(), 3.0, source.Token());
    Advance(2.5);
    EXPECT_FALSE(limited.IsCompleted());
    // The clock reaches 3.0 s; the delay fires, WhenAny yields index 1 and the body resumes with
    // false, all in this pump.
    Advance(0.5);
    ASSERT_TRUE(limited.IsSucceeded());
    EXPECT_FALSE(limited.Result());

    TaskCompletionSource<void> quick;
    Task<bool> inTime = StartsWithinLimit(quick.GetTask(), 3.0, source.Token());
    Advance(1.0);
    quick.SetResult();
    // WhenAny is already decided by SetResult, but the body awaiting it resumes from a pump.
    TaskScheduler::Pump();
    ASSERT_TRUE(inTime.IsSucceeded());
    EXPECT_TRUE(inTime.Result());
    // The delay that lost still has two seconds to run. Canceling its token and pumping once
    // removes the timer.
    source.Cancel();
    TaskScheduler::Pump();
    EXPECT_EQ(TaskScheduler::PendingTimers(), 0u);
}

// ---- teardown ----

TEST_F(TaskTest, ResetDestroysSuspendedFramesAndCancelsTheirTasks) {
    auto destroyedA = std::make_shared<bool>(false);
    auto destroyedB = std::make_shared<bool>(false);
    // The first body waits on a timer and the second on the first body's task, so the reset has to
    // take down a frame that another frame is waiting for.
    Task<void> a = WaitsForever(Delay(10.0), destroyedA);
    Task<void> b = WaitsForever(a, destroyedB);
    TaskScheduler::Reset();
    EXPECT_TRUE(*destroyedA);
    EXPECT_TRUE(*destroyedB);
    EXPECT_TRUE(a.IsCanceled());
    EXPECT_TRUE(b.IsCanceled());
    // Canceling the first task must not leave a resumption queued for the second frame, which no
    // longer exists.
    EXPECT_EQ(TaskScheduler::QueuedWork(), 0u);
}

TEST_F(TaskTest, ResetDestroysSuspendedFramesNobodyHoldsATaskFor) {
    // The frame's own promise owns the only reference to the task's state; destroying the frame must
    // complete the state before that reference goes (AddressSanitizer catches the other order).
    auto destroyed = std::make_shared<bool>(false);
    { WaitsForever(Delay(10.0), destroyed); }
    // The returned Task was dropped at the closing brace above, while the body is still suspended
    // on its ten second delay.
    TaskScheduler::Reset();
    EXPECT_TRUE(*destroyed);
    EXPECT_EQ(TaskScheduler::QueuedWork(), 0u);
}

}  // namespace
}  // namespace engine
