/*
 * Checks how delays, posted callbacks and pumps behave, mostly on a fake clock that the fixture's
 * Advance moves by hand before pumping once. Posted work and armed delays wait for a Pump on the
 * test's own thread, so the tests compare the state before a pump with the state after it. One
 * test hands timing back to the default source and drives frames through Time instead. Errors that
 * the scheduler logs end up in the fixture's mErrors, where two tests count them.
 */
#include "engine/tasks/TaskScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/Delay.h"
#include "engine/tasks/NextFrame.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"
#include "engine/time/Time.h"
#include "tests/engine/tasks/TaskTestSupport.h"

namespace engine {
namespace {

using TaskSchedulerTest = engine::testing::TaskFixture;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DelayCase {
    const char* name;
    double seconds;
    std::vector<double> steps;  // clock moves, one pump after each
    int completesAtStep;        // -1: at once, without a pump; steps.size(): never
};

class DelayTest : public engine::testing::TaskFixture, public ::testing::WithParamInterface<DelayCase> {};

// The wait completes in the first pump where the summed moves reach its length. For HalfAndHalf
// that is 0.5 + 0.25 + 0.25 = 1.0, at index 2. Zero, negative and NaN lengths complete inside
// Delay itself.
TEST_P(DelayTest, CompletesWhenTheTimeSourceHasMovedFarEnough) {
    const DelayCase& c = GetParam();
    Task<void> wait = Delay(c.seconds);
    EXPECT_EQ(wait.IsCompleted(), c.completesAtStep == -1);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        Advance(c.steps[i]);
        // The cast keeps the comparison signed; as an unsigned value, -1 would become the largest
        // index.
        EXPECT_EQ(wait.IsCompleted(), static_cast<int>(i) >= c.completesAtStep) << "after step " << i;
    }
    // ClockStandsStill and Infinite end with the wait still pending, so success is checked just
    // for the others.
    if (wait.IsCompleted()) {
        EXPECT_TRUE(wait.IsSucceeded());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelayTest,
    ::testing::Values(DelayCase{"HalfAndHalf", 1.0, {0.5, 0.25, 0.25, 1.0}, 2},
                      DelayCase{"OneBigJump", 0.3, {0.0, 5.0}, 1},
                      DelayCase{"ClockStandsStill", 0.5, {0.0, 0.0, 0.0}, 3},
                      DelayCase{"Zero", 0.0, {}, -1},
                      DelayCase{"Negative", -2.0, {}, -1},
                      DelayCase{"NotANumber", std::nan(""), {}, -1},
                      DelayCase{"Infinite", kInf, {1e9, 1e12}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskSchedulerTest, DelaysFollowRealTimeByDefault) {
    TaskScheduler::SetTimeSource(nullptr);
    Time::Reset();
    Task<void> wait = Delay(0.06);
    for (int frame = 1; frame <= 3; ++frame) {
        Time::BeginFrame(1.0 / 60.0);
        TaskScheduler::Pump();
    }
    EXPECT_FALSE(wait.IsCompleted()) << "three frames are 0.05 s";
    // The fourth frame brings the total to about 0.067 s, past the 0.06 s wait.
    Time::BeginFrame(1.0 / 60.0);
    TaskScheduler::Pump();
    EXPECT_TRUE(wait.IsSucceeded());
    Time::Reset();
}

TEST_F(TaskSchedulerTest, PendingDelaysStayArmedAcrossFramesAndFireInTheirPump) {
    TaskScheduler::ReserveTimers(256);
    std::vector<Task<void>> waits;
    for (int i = 0; i < 200; ++i) waits.push_back(Delay(100.0 + i));
    for (int frame = 0; frame < 100; ++frame) Advance(0.25);
    EXPECT_EQ(TaskScheduler::PendingTimers(), 200u);
    // The clock is now 25 + 80 = 105 s past the start, so the waits of 100 to 105 s, indices 0 to
    // 5, are due and 194 remain.
    Advance(80.0);
    EXPECT_EQ(TaskScheduler::PendingTimers(), 194u) << "the six due by now fired, the rest wait";
    for (int i = 0; i < 200; ++i) EXPECT_EQ(waits[i].IsCompleted(), i <= 5) << i;
}

Task<int> AwaitFromThread(Task<int> pending) {
    const int value = co_await pending;
    co_return value * 2;
}

TEST_F(TaskSchedulerTest, WorkFinishedOnAnotherThreadResumesOnTheMainThreadViaPost) {
    TaskCompletionSource<int> source;
    Task<int> task = AwaitFromThread(source.GetTask());
    bool onMain = false;
    // The lambdas copy source, and completing a copy completes the task taken from the original.
    // onMain can go by reference because the join and the pump both happen before it leaves scope.
    std::thread worker([source, &onMain] {
        TaskScheduler::Post([source, &onMain] {
            onMain = TaskScheduler::IsMainThread();
            source.SetResult(21);
        });
    });
    worker.join();
    EXPECT_FALSE(task.IsCompleted());
    // One pump is enough for both stages: it runs the posted callback and then resumes the
    // coroutine that SetResult made ready.
    TaskScheduler::Pump();
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskSchedulerTest, ManyThreadsPostingLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kPosts = 500;
    // A plain int is enough, since the workers just post the increments and the pumps on this
    // thread run them.
    int received = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&received] {
            for (int i = 0; i < kPosts; ++i) TaskScheduler::Post([&received] { ++received; });
        });
    // Pumping while they post: whatever arrives late goes to a later pump.
    for (int pump = 0; pump < 50; ++pump) {
        TaskScheduler::Pump();
        std::this_thread::yield();
    }
    // After the joins nothing more can be posted, so one last pump collects what is left of the 4
    // * 500 = 2000 increments.
    for (auto& th : threads) th.join();
    TaskScheduler::Pump();
    EXPECT_EQ(received, kThreads * kPosts);
}

TEST_F(TaskSchedulerTest, PumpInsidePumpIsRefusedAndLogged) {
    int nested = 0;
    TaskScheduler::Post([&nested] {
        // Work posted during a pump waits for the next one, so nested is still 0 after the outer
        // pump and becomes 1 in the pump after that.
        TaskScheduler::Post([&nested] { ++nested; });
        TaskScheduler::Pump();
    });
    TaskScheduler::Pump();
    EXPECT_EQ(nested, 0);
    EXPECT_EQ(mErrors.size(), 1u);
    TaskScheduler::Pump();
    EXPECT_EQ(nested, 1);
}

TEST_F(TaskSchedulerTest, AThrowingContinuationIsLoggedAndTheRestRun) {
    int after = 0;
    TaskScheduler::Post([] { throw std::runtime_error("bad continuation"); });
    TaskScheduler::Post([&after] { ++after; });
    TaskScheduler::Pump();
    EXPECT_EQ(after, 1);
    // Stops the test here if nothing was logged, because the next line reads element 0.
    ASSERT_EQ(mErrors.size(), 1u);
    EXPECT_NE(mErrors[0].find("bad continuation"), std::string::npos);
}

}  // namespace
}  // namespace engine
