/*
 * Checks the bridge from callback-style code to tasks: a completion source hands out a task, and
 * whoever holds a copy of the source settles that task once. Copies share one task, so it faults
 * only when the last copy goes without having completed it. Code awaiting the task goes on in
 * TaskScheduler::Pump, not inside the completing call.
 */
#include "engine/tasks/TaskCompletionSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "tests/engine/tasks/TaskTestSupport.h"

namespace engine {
namespace {

using TaskCompletionSourceTest = engine::testing::TaskFixture;

// A callback-style API: it keeps the callback and calls it when the test says so.
struct FakeService {
    std::function<void(bool)> pending;
    void Init(std::function<void(bool)> done) { pending = std::move(done); }
};

Task<bool> InitService(FakeService* service) {
    TaskCompletionSource<bool> source;
    // The callback takes its own copy of the source, which completes the same task that the
    // coroutine awaits on the next line.
    service->Init([source](bool ok) { source.SetResult(ok); });
    const bool ok = co_await source.GetTask();
    co_return ok;
}

TEST_F(TaskCompletionSourceTest, CompletedFromACallbackResumesTheAwaiterInThePump) {
    FakeService service;
    Task<bool> task = InitService(&service);
    EXPECT_FALSE(task.IsCompleted());
    service.pending(true);
    // The source's task has its result by now, but InitService is resumed only by the pump, so its
    // own task is still open.
    EXPECT_FALSE(task.IsCompleted());
    TaskScheduler::Pump();
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_TRUE(task.Result());
}

TEST_F(TaskCompletionSourceTest, FirstCompletionWins) {
    struct Step {
        const char* name;
        std::function<bool(const TaskCompletionSource<int>&)> act;
    };
    const Step steps[] = {
        {"result", [](const auto& s) { return s.SetResult(3); }},
        {"cancel", [](const auto& s) { return s.SetCanceled(); }},
        {"error", [](const auto& s) { return s.SetError("late"); }},
    };
    for (const Step& first : steps) {
        TaskCompletionSource<int> source;
        EXPECT_TRUE(first.act(source)) << first.name;
        const TaskStatus status = source.GetTask().Status();
        // Runs over all three steps, the first one included, so repeating the same completion is
        // refused as well.
        for (const Step& later : steps) {
            EXPECT_FALSE(later.act(source)) << first.name << " then " << later.name;
            EXPECT_EQ(source.GetTask().Status(), status);
        }
    }
}

TEST_F(TaskCompletionSourceTest, DroppingTheLastCopyFaultsTheTask) {
    Task<int> task;
    {
        TaskCompletionSource<int> source;
        task = source.GetTask();
        // The task faults once, when both handles are gone, not once for each.
        TaskCompletionSource<int> copy = source;
    }
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.Error(), "completion source dropped");
    EXPECT_EQ(mErrors.size(), 1u);
}

TEST_F(TaskCompletionSourceTest, DroppedOnAnotherThreadFaultsOnTheMainThread) {
    Task<int> task;
    {
        TaskCompletionSource<int> source;
        task = source.GetTask();
        // The source is moved into the lambda and then into last, so the final handle dies on the
        // worker thread. Even after join, the fault waits for the pump below.
        std::thread worker([moved = std::move(source)]() mutable { TaskCompletionSource<int> last = std::move(moved); });
        worker.join();
    }
    EXPECT_FALSE(task.IsCompleted());
    TaskScheduler::Pump();
    EXPECT_TRUE(task.IsFaulted());
}

TEST_F(TaskCompletionSourceTest, CompletedSourcesDropQuietly) {
    Task<void> task;
    {
        TaskCompletionSource<void> source;
        task = source.GetTask();
        source.SetResult();
    }
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_TRUE(mErrors.empty());
}

}  // namespace
}  // namespace engine
