/*
 * Drives routines through whole frames and checks in which frame each kind of wait resumes, and
 * what stops a routine. Host supplies the coroutines: they append frame numbers to steps and count
 * completions in finished, so a test starts one, runs frames through FrameLoop and compares the
 * record. Starting a routine runs its body at once up to the first wait that is not ready, which
 * is why many checks come before any frame has run. Later tests go to RoutineScheduler directly,
 * with bare host keys or detached routines, and to waits on an outside operation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/CoreTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/routines/WaitEndOfFrame.h"
#include "engine/routines/WaitFixedStep.h"
#include "engine/routines/WaitFor.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitRealtime.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/routines/WaitUntil.h"
#include "engine/routines/WaitWhile.h"

using namespace engine;

namespace {

class RoutineTest : public quarrow::test::CoreFixture {};

// A host whose routines write the frame number at each step.
class Host : public Behaviour {
public:
    // Frame numbers in the order the routines reached their steps; entries from Nested are raised
    // by 100 to tell them apart.
    std::vector<std::int64_t> steps;
    bool flag = false;
    int finished = 0;

    // Records n + 1 entries, one before each wait and one after the last: Frames(3) started in
    // frame 0 leaves 0, 1, 2, 3.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back(Time::FrameCount());
            co_await WaitFrame();
        }
        steps.push_back(Time::FrameCount());
        ++finished;
    }
    Routine Immediate() {
        // Every one of these is ready when awaited, so none costs a frame.
        co_await WaitSeconds(0);
        co_await WaitRealtime(0);
        auto yes = [] { return true; };
        co_await WaitUntil(yes);
        auto no = [] { return false; };
        co_await WaitWhile(no);
        co_await Nested(false);
        steps.push_back(Time::FrameCount());
        ++finished;
    }
    // With wait false it finishes inside the parent's co_await. With wait true, started in frame
    // 0, it records 101 in frame 1, and Outer then adds 1 in that same frame.
    Routine Nested(bool wait) {
        if (wait) co_await WaitFrame();
        steps.push_back(100 + Time::FrameCount());
    }
    Routine Outer() {
        co_await Nested(true);
        steps.push_back(Time::FrameCount());
        ++finished;
    }
    Routine UntilFlag() {
        auto ready = [this] { return flag; };
        co_await WaitUntil(ready);
        steps.push_back(Time::FrameCount());
        ++finished;
    }
    Routine Seconds(double s) {
        co_await WaitSeconds(s);
        steps.push_back(Time::FrameCount());
        ++finished;
    }
    Routine EndOfFrameThenFixed() {
        co_await WaitEndOfFrame();
        steps.push_back(Time::FrameCount());
        co_await WaitFixedStep();
        steps.push_back(Time::FrameCount());
        ++finished;
    }
    // Never finishes by itself, so a handle to it stops running only when something stops the
    // routine.
    Routine Forever() {
        for (;;) co_await WaitFrame();
    }
};

Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }

}  // namespace

TEST_F(RoutineTest, StartRunsAtOnceAndSynchronousWaitsCostNoFrame) {
    Host* h = MakeHost();
    h->StartRoutine(h->Immediate());
    EXPECT_EQ(h->finished, 1);
    // Both entries belong to frame 0: 100 from the nested routine, then 0 from its parent, before
    // any frame has run.
    EXPECT_EQ(h->steps, (std::vector<std::int64_t>{100, 0}));
}

TEST_F(RoutineTest, FrameWaitsResumeOncePerFrame) {
    Host* h = MakeHost();
    auto handle = h->StartRoutine(h->Frames(3));
    EXPECT_TRUE(handle.IsRunning());
    FrameLoop::RunFrames(3);
    EXPECT_EQ(h->steps, (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutineThatWaitsResumesItsParentWithoutAnExtraFrame) {
    Host* h = MakeHost();
    h->StartRoutine(h->Outer());
    EXPECT_EQ(h->finished, 0);
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(h->steps, (std::vector<std::int64_t>{101, 1}));
    EXPECT_EQ(h->finished, 1);
}

TEST_F(RoutineTest, ConditionSecondsEndOfFrameAndFixedWaits) {
    Host* h = MakeHost();
    h->StartRoutine(h->UntilFlag());
    FrameLoop::RunFrames(2);
    EXPECT_EQ(h->finished, 0);
    h->flag = true;
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(h->steps.back(), 3);

    Host* s = MakeHost();
    s->StartRoutine(s->Seconds(0.5));
    // At 1/60 s a frame, 29 frames make about 0.483 s, short of the 0.5 s wait; the 30th frame
    // completes it.
    FrameLoop::RunFrames(29);
    EXPECT_EQ(s->finished, 0);
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(s->finished, 1);

    Host* e = MakeHost();
    e->StartRoutine(e->EndOfFrameThenFixed());
    FrameLoop::RunFrame(1.0 / 60);  // end of frame 34, then a fixed step comes with a later frame
    ASSERT_EQ(e->steps.size(), 1u);
    EXPECT_EQ(e->steps[0], Time::FrameCount());
    // Fixed steps are 0.02 s apart, longer than a 1/60 s frame, so one frame may hold none. Two
    // frames span about 0.033 s and so hold at least one.
    FrameLoop::RunFrames(2);
    EXPECT_EQ(e->finished, 1);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeOnes) {
    Host* h = MakeHost();
    h->StartRoutine(h->Seconds(0.1));
    Time::SetTimeScale(0);
    FrameLoop::RunFrames(30);
    EXPECT_EQ(h->finished, 0);
    Time::SetTimeScale(1);
    // The 30 frames at scale zero added nothing to the wait. Its 0.1 s takes six frames of 1/60 s,
    // and the seventh leaves room for rounding.
    FrameLoop::RunFrames(7);
    EXPECT_EQ(h->finished, 1);
}

TEST_F(RoutineTest, RoutinesStopOnDeactivationAndDestroyButNotOnComponentDisable) {
    struct Case {
        const char* name;
        void (*act)(Host*);
        bool keepsRunning;
    };
    const Case cases[] = {
        {"component disabled", [](Host* h) { h->SetEnabled(false); }, true},
        {"object deactivated", [](Host* h) { h->GetGameObject()->SetActive(false); }, false},
        {"parent deactivated", [](Host* h) { h->GetTransform()->Parent()->GetGameObject()->SetActive(false); }, false},
        {"object destroyed", [](Host* h) { Destroy(h->GetGameObject()); }, false},
        {"component destroyed", [](Host* h) { DestroyImmediate(h); }, false},
        {"stop all", [](Host* h) { h->StopAllRoutines(); }, false},
    };
    for (const Case& c : cases) {
        // Sets the fixture up afresh for each case. The first case leaves its Forever routine
        // running, and the next one expects a RunningCount of 0, so nothing may carry over.
        SetUp();
        GameObject* parent = GameObject::Create("parent");
        Host* h = GameObject::Create("host", parent->GetTransform())->AddComponent<Host>();
        auto handle = h->StartRoutine(h->Forever());
        // Outer needs just one frame, so when the routines are kept it ends in the RunFrame below
        // and only Forever is left, which gives the count of 1.
        auto nested = h->StartRoutine(h->Outer());
        c.act(h);
        // Destroy takes effect at the end of the frame, so a frame has to run before the checks.
        // They use the handle and not h, which may be gone by then.
        FrameLoop::RunFrame(1.0 / 60);
        EXPECT_EQ(handle.IsRunning(), c.keepsRunning) << c.name;
        EXPECT_EQ(RoutineScheduler::RunningCount(), c.keepsRunning ? 1u : 0u) << c.name;
        (void)nested;
    }
}

TEST_F(RoutineTest, StopOneRoutineAndStartOnInactiveObjectIsRefused) {
    Host* h = MakeHost();
    auto a = h->StartRoutine(h->Forever());
    auto b = h->StartRoutine(h->Frames(5));
    h->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    h->StopRoutine(a);  // stopping twice is harmless

    h->GetGameObject()->SetActive(false);
    auto refused = h->StartRoutine(h->Forever());
    EXPECT_FALSE(refused.IsRunning());
}

// Counts before it waits, so the counter gains 1 at the start and 1 for each frame in which the
// routine is resumed.
Routine FramesForever(int* frames) {
    while (true) {
        ++*frames;
        co_await WaitFrame();
    }
}

// The scheduler stands below the objects: it knows a host only by the key its owner gives it, and a
// host's routines stop when the owner says so, never anyone else's and never the detached ones.
TEST_F(RoutineTest, TheSchedulerKnowsAHostOnlyByItsKey) {
    int a = 0, b = 0, detached = 0;
    // No Host object stands behind these keys; the scheduler only compares them to decide which
    // routines to stop.
    const RoutineHostId hostA(7), hostB(8);
    auto onA = RoutineScheduler::Start(hostA, FramesForever(&a));
    auto alsoOnA = RoutineScheduler::Start(hostA, FramesForever(&a));
    auto onB = RoutineScheduler::Start(hostB, FramesForever(&b));
    auto free = RoutineScheduler::StartDetached(FramesForever(&detached));
    EXPECT_EQ(a, 2);  // each ran at once up to its first wait
    RoutineScheduler::StopAllHostedBy(RoutineHostId());  // the null host names nobody
    RoutineScheduler::StopAllHostedBy(hostA);
    FrameLoop::RunFrames(1);
    EXPECT_FALSE(onA.IsRunning());
    EXPECT_FALSE(alsoOnA.IsRunning());
    EXPECT_TRUE(onB.IsRunning());
    EXPECT_TRUE(free.IsRunning());
    // The two routines on hostA share this counter: one start each makes 2, and the frame adds
    // nothing because both were stopped. The other two counters get 1 at the start and 1 in the
    // frame.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(detached, 2);
    // The routines still running hold pointers to b and detached, which are locals of this test,
    // so they must not be resumed after it returns.
    RoutineScheduler::StopAll();
}

TEST_F(RoutineTest, AnInactiveHostIsRefusedWithOneErrorLine) {
    std::vector<std::string> errors;
    // The lambda refers to the local errors list, so the listener is removed before the test ends.
    const auto listener = Log::AddListener([&errors](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Error) errors.push_back(m);
    });
    Host* h = MakeHost();
    h->GetGameObject()->SetActive(false);
    int frames = 0;
    EXPECT_FALSE(h->StartRoutine(FramesForever(&frames)).IsRunning());
    EXPECT_EQ(frames, 0);  // its body never ran
    EXPECT_FALSE(h->StartRoutine(Routine()).IsRunning());  // an empty routine is no error
    Log::RemoveListener(listener);
    EXPECT_EQ(errors, (std::vector<std::string>{"[Routine] cannot start a routine on \"" + h->GetGameObject()->Name() +
                                                "\": the object is inactive"}));
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
}

TEST_F(RoutineTest, DetachedRoutineOutlivesTheObjectThatStartedIt) {
    Host* h = MakeHost();
    // The coroutine is a member of h and writes to its fields at each step, so h may be
    // deactivated here but has to stay alive until the routine ends.
    auto handle = RoutineScheduler::StartDetached(h->Frames(2));
    // The routine runs on h's state but is not hosted by it: deactivation does not stop it.
    h->GetGameObject()->SetActive(false);
    FrameLoop::RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(h->finished, 1);
}

TEST_F(RoutineTest, WaitForAsyncOperationCompletedSynchronouslyCostsNoFrame) {
    struct Op {
        bool done = false;
        bool IsDone() const { return done; }
    };
    struct Runner : Behaviour {
        int stage = 0;
        // The shared pointer is taken by value, so the coroutine frame keeps the operation alive
        // while it waits. IsDone is all that WaitFor needs from Op.
        Routine Run(std::shared_ptr<Op> op) {
            co_await WaitFor<Op>(op);
            stage = 1;
        }
    };
    auto* r = GameObject::Create("r")->AddComponent<Runner>();
    auto done = std::make_shared<Op>();
    done->done = true;
    r->StartRoutine(r->Run(done));
    EXPECT_EQ(r->stage, 1);

    auto later = std::make_shared<Op>();
    // Cleared so that the later 1 can only come from the second run.
    r->stage = 0;
    r->StartRoutine(r->Run(later));
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(r->stage, 0);
    later->done = true;
    FrameLoop::RunFrame(1.0 / 60);
    EXPECT_EQ(r->stage, 1);
}
