/*
 * Keeps started routines in reusable slots and resumes them in phase passes. Start runs a routine
 * up to its first wait, whose await_suspend notes in the record which coroutine waits, on what and
 * since when; a later pass of the matching kind resumes it. A routine that ends or is stopped
 * gives its slot back through Finish. All of this shares one unlocked state, so calls must come
 * from one thread.
 */
#include "engine/routines/RoutineScheduler.h"

#include <memory>
#include <vector>

#include "engine/routines/WaitBase.h"
#include "engine/routines/detail/RoutineRecord.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct SchedulerState {
    std::vector<std::unique_ptr<RoutineRecord>> records;  // stable addresses: promises point at them
    std::vector<std::uint32_t> freeList;
    std::size_t running = 0;
    std::int64_t fixedSteps = 0;
    std::uint64_t pass = 0;  // raised at the start of every phase pass
    SchedulerState() {
        records.reserve(256);
        freeList.reserve(256);
    }
};

SchedulerState& S() {
    static SchedulerState state;
    return state;
}

RoutineRecord* Lookup(const RoutineHandle& h) {
    SchedulerState& s = S();
    if (h.Generation() == 0 || h.Index() >= s.records.size()) return nullptr;
    RoutineRecord* r = s.records[h.Index()].get();
    // The generation check rejects handles to earlier users of a reused slot.
    return (r->used && r->generation == h.Generation()) ? r : nullptr;
}

void Finish(RoutineRecord* r) {
    SchedulerState& s = S();
    // The handle is copied out and the slot released before the frame is destroyed, because
    // destructors of the routine's locals may call back into the scheduler and even reuse this
    // slot. Nothing may touch r after the destroy.
    auto root = r->root;
    r->root = {};
    r->leaf = {};
    r->wait = nullptr;
    r->used = false;
    r->stopRequested = false;
    // Raising the generation makes old handles stale at once. Start raises it again, so a slot's
    // first routine has 1 and its second has 3; 0 is skipped on wrap-around because it means no
    // routine.
    if (++r->generation == 0) r->generation = 1;
    s.freeList.push_back(r->index);
    --s.running;
    // Destroying the root frame destroys the nested routines it is awaiting, innermost last.
    if (root) root.destroy();
}

void Resume(RoutineRecord* r) {
    r->running = true;
    // Cleared before resuming, since the routine may set a new wait before control returns here.
    r->wait = nullptr;
    auto leaf = r->leaf;
    leaf.resume();
    r->running = false;
    if (r->stopRequested || r->root.done()) Finish(r);
}

template <class Pred>
void ResumeWhere(Pred pred) {
    SchedulerState& s = S();
    // A routine that suspends again during this pass waits for the next one.
    const std::uint64_t pass = ++s.pass;
    // The count is fixed up front, so slots appended by resumed routines aren't visited in this
    // pass.
    const std::size_t n = s.records.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineRecord* r = s.records[i].get();
        // A routine suspending during pass 7 is stamped 7 and becomes eligible in pass 8. This
        // also covers one started in a reused slot further along.
        if (!r->used || r->running || !r->wait || r->suspendedPass >= pass) continue;
        if (pred(r)) Resume(r);
    }
}

}  // namespace

void WaitBase::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineRecord* r = h.promise().record;
    // h may be a nested routine; storing it as the leaf lets Resume continue the innermost
    // coroutine directly instead of going through the root.
    r->leaf = h;
    r->wait = this;
    r->kind = Kind();
    r->suspendedFrame = Time::FrameCount();
    r->suspendedFixedStep = S().fixedSteps;
    r->suspendedPass = S().pass;
}

bool RoutineHandle::IsRunning() const { return RoutineScheduler::IsRunning(*this); }

RoutineHandle RoutineScheduler::Start(RoutineHostId host, Routine routine) {
    if (!routine.Valid()) return {};
    SchedulerState& s = S();
    RoutineRecord* r;
    if (!s.freeList.empty()) {
        r = s.records[s.freeList.back()].get();
        s.freeList.pop_back();
    } else {
        s.records.push_back(std::make_unique<RoutineRecord>());
        r = s.records.back().get();
        r->index = static_cast<std::uint32_t>(s.records.size() - 1);
        r->generation = 0;
    }
    if (++r->generation == 0) r->generation = 1;
    r->used = true;
    r->host = host;
    r->root = routine.Release();
    r->root.promise().record = r;
    r->root.promise().parent = {};
    r->leaf = r->root;
    ++s.running;
    // The handle is built before Resume because a routine that ends without waiting is finished
    // there, which changes the generation. The caller then gets a handle that is already stale.
    const RoutineHandle handle(r->index, r->generation);
    Resume(r);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    RoutineRecord* r = Lookup(handle);
    if (!r) return;
    if (r->running) {
        // A coroutine frame must not be destroyed while it is executing, so a routine stopping
        // itself is only marked, and Resume finishes it.
        r->stopRequested = true;  // finished once it suspends
    } else {
        Finish(r);
    }
}

void RoutineScheduler::StopAllHostedBy(RoutineHostId host) {
    if (host.IsNull()) return;
    SchedulerState& s = S();
    // The size is read again on each turn because Finish can run destructors that start routines
    // and grow the list.
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        RoutineRecord* r = s.records[i].get();
        if (!r->used || r->host != host) continue;
        if (r->running) {
            r->stopRequested = true;
        } else {
            Finish(r);
        }
    }
}

void RoutineScheduler::StopAll() {
    SchedulerState& s = S();
    for (std::size_t i = 0; i < s.records.size(); ++i) {
        RoutineRecord* r = s.records[i].get();
        if (!r->used) continue;
        if (r->running) {
            r->stopRequested = true;
        } else {
            Finish(r);
        }
    }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) {
    RoutineRecord* r = Lookup(handle);
    // A marked routine already reports false here, though RunningCount includes it until Finish.
    return r && !r->stopRequested;
}

std::size_t RoutineScheduler::RunningCount() { return S().running; }

void RoutineScheduler::RunPollPhase() {
    const std::int64_t frame = Time::FrameCount();
    ResumeWhere([frame](RoutineRecord* r) {
        // A wait begun in frame 10 is first polled in frame 11. Ready comes last so that it is
        // called only on waits that passed the other tests.
        return r->kind == WaitKind::Poll && r->suspendedFrame < frame && r->wait->Ready();
    });
}

void RoutineScheduler::RunFixedPhase() {
    // The step is raised before the pass, so a wait begun after step 4 resumes in step 5, while
    // one begun during step 5 needs step 6.
    const std::int64_t step = ++S().fixedSteps;
    ResumeWhere([step](RoutineRecord* r) { return r->kind == WaitKind::FixedStep && r->suspendedFixedStep < step; });
}

void RoutineScheduler::RunEndOfFramePhase() {
    // Ready is not consulted: reaching this phase is itself the condition.
    ResumeWhere([](RoutineRecord* r) { return r->kind == WaitKind::EndOfFrame; });
}

}  // namespace engine
