#include "engine/tasks/TaskScheduler.h"

#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// One unit of queued work: a coroutine to resume or destroy, or a continuation to call.
struct WorkItem {
    std::coroutine_handle<> handle;
    std::function<void()> callback;
    bool destroy = false;
};

struct Timer {
    double due;
    std::shared_ptr<TaskState<void>> state;
    CancellationToken token;
};

struct SchedulerState {
    SchedulerState() {
        ready.reserve(64);
        nextPump.reserve(64);
        nextPumpSpare.reserve(64);
        timers.reserve(64);
        fired.reserve(64);
        posted.reserve(16);
        postedSpare.reserve(16);
    }

    std::vector<WorkItem> ready;
    std::vector<WorkItem> nextPump;
    std::vector<WorkItem> nextPumpSpare;
    std::vector<Timer> timers;
    std::vector<std::pair<std::shared_ptr<TaskState<void>>, bool>> fired;  // (state, canceled)
    TaskScheduler::TimeSource timeSource;
    bool pumping = false;
    bool installed = false;

    std::mutex postedMutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> postedSpare;
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

// Captured during static initialisation, which runs on the thread that starts the program.
const std::thread::id gMainThread = std::this_thread::get_id();

void PumpHook(void*) { TaskScheduler::Pump(); }

void RunCallback(std::function<void()>& callback) {
    // Game code does not throw, but a continuation must never take the frame down with it.
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Task continuation threw: ") + e.what());
    } catch (...) {
        Log::Exception("Task continuation threw an unknown exception");
    }
}

void RunItem(WorkItem& item) {
    if (item.handle) {
        if (item.destroy) {
            item.handle.destroy();
        } else {
            item.handle.resume();
        }
    } else if (item.callback) {
        RunCallback(item.callback);
    }
}

}  // namespace

void TaskScheduler::Install() {
    SchedulerState& s = S();
    if (s.installed) return;
    FrameLoop::AddHook(FramePhase::Tasks, &PumpHook, nullptr);
    s.installed = true;
}

void TaskScheduler::Uninstall() {
    SchedulerState& s = S();
    if (!s.installed) return;
    FrameLoop::RemoveHook(FramePhase::Tasks, &PumpHook, nullptr);
    s.installed = false;
}

void TaskScheduler::Pump() {
    SchedulerState& s = S();
    if (s.pumping) {
        Log::Error("TaskScheduler::Pump called from inside a pump; ignored");
        return;
    }
    s.pumping = true;

    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        s.posted.swap(s.postedSpare);
    }
    for (std::function<void()>& work : s.postedSpare) s.ready.push_back({{}, std::move(work), false});
    s.postedSpare.clear();

    // Items queued for "the next pump" from now on belong to the following one.
    s.nextPump.swap(s.nextPumpSpare);
    for (WorkItem& item : s.nextPumpSpare) s.ready.push_back(std::move(item));
    s.nextPumpSpare.clear();

    // Collect due timers first and complete them after the list is compacted, so anything their
    // completion sets off can arm new timers safely.
    const double now = Now();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < s.timers.size(); ++i) {
        Timer& t = s.timers[i];
        const bool canceled = t.token.IsCancellationRequested();
        if (canceled || now >= t.due) {
            s.fired.emplace_back(std::move(t.state), canceled);
        } else {
            if (keep != i) s.timers[keep] = std::move(t);
            ++keep;
        }
    }
    s.timers.erase(s.timers.begin() + static_cast<std::ptrdiff_t>(keep), s.timers.end());
    for (auto& [state, canceled] : s.fired) {
        if (canceled) {
            state->Complete(TaskStatus::Canceled);
        } else {
            state->SetResult();
        }
    }
    s.fired.clear();

    // Flat loop: resuming one coroutine may queue the next; the vector may grow while we walk it.
    for (std::size_t i = 0; i < s.ready.size(); ++i) {
        WorkItem item = std::move(s.ready[i]);
        RunItem(item);
    }
    s.ready.clear();
    s.pumping = false;
}

void TaskScheduler::Post(std::function<void()> work) {
    if (!work) return;
    SchedulerState& s = S();
    std::lock_guard<std::mutex> lock(s.postedMutex);
    s.posted.push_back(std::move(work));
}

void TaskScheduler::SetTimeSource(TimeSource source) { S().timeSource = std::move(source); }

double TaskScheduler::Now() {
    const SchedulerState& s = S();
    return s.timeSource ? s.timeSource() : Time::RealtimeSinceStartup();
}

void TaskScheduler::ReserveTimers(std::size_t count) {
    SchedulerState& s = S();
    s.timers.reserve(count);
    s.fired.reserve(count);
}

std::size_t TaskScheduler::PendingTimers() { return S().timers.size(); }

std::size_t TaskScheduler::QueuedWork() {
    SchedulerState& s = S();
    std::size_t posted = 0;
    {
        std::lock_guard<std::mutex> lock(s.postedMutex);
        posted = s.posted.size();
    }
    return s.ready.size() + s.nextPump.size() + posted;
}

bool TaskScheduler::IsMainThread() { return std::this_thread::get_id() == gMainThread; }

void TaskScheduler::Reset() {
    SchedulerState& s = S();
    s.pumping = true;  // completions below only queue; nothing gets resumed
    // Destroying a suspended frame abandons its task, which queues that task's own awaiters; dropped
    // work may release completion sources, which fault their tasks. Go round until nothing is left.
    for (;;) {
        std::vector<std::function<void()>> posted;
        {
            std::lock_guard<std::mutex> lock(s.postedMutex);
            posted.swap(s.posted);
        }
        posted.clear();

        std::vector<Timer> timers;
        timers.swap(s.timers);
        for (Timer& t : timers) t.state->Complete(TaskStatus::Canceled);
        timers.clear();

        std::vector<WorkItem> work;
        work.swap(s.ready);
        for (WorkItem& item : s.nextPump) work.push_back(std::move(item));
        s.nextPump.clear();
        if (work.empty()) {
            std::lock_guard<std::mutex> lock(s.postedMutex);
            if (s.posted.empty() && s.timers.empty()) break;
            continue;
        }
        for (WorkItem& item : work) {
            if (item.handle) item.handle.destroy();
            item.callback = nullptr;
        }
    }
    s.ready.reserve(64);
    s.timers.reserve(64);
    s.timeSource = nullptr;
    s.pumping = false;
}

void TaskScheduler::EnqueueResume(std::coroutine_handle<> handle) { S().ready.push_back({handle, {}, false}); }

void TaskScheduler::EnqueueCallback(std::function<void()> callback) {
    S().ready.push_back({{}, std::move(callback), false});
}

void TaskScheduler::EnqueueNextPump(std::function<void()> callback) {
    S().nextPump.push_back({{}, std::move(callback), false});
}

void TaskScheduler::EnqueueNextFrame(std::coroutine_handle<> handle) { S().nextPump.push_back({handle, {}, false}); }

void TaskScheduler::EnqueueDestroy(std::coroutine_handle<> handle) { S().ready.push_back({handle, {}, true}); }

void TaskScheduler::AddTimer(double due, std::shared_ptr<TaskState<void>> state, CancellationToken token) {
    S().timers.push_back({due, std::move(state), std::move(token)});
}

}  // namespace engine
