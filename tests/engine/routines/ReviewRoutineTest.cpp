// Routines that stop or destroy what hosts them, nested routines stopped mid-wait, and the rules of a
// scheduler pass (tested at once, then once per frame; never twice in one pass).
#include <gtest/gtest.h>

#include <functional>

#include "../core/CoreTestSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/routines/WaitEndOfFrame.h"
#include "engine/routines/WaitFixedStep.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitUntil.h"

using namespace engine;

namespace {

class ReviewRoutineTest : public quarrow::test::CoreFixture {};

class Host : public Behaviour {};

/// Counts the coroutine frames that were torn down.
struct Tally {
    int started = 0;
    int afterWait = 0;
    int frames = 0;  // frames destroyed
};

struct FrameGuard {
    Tally* tally;
    ~FrameGuard() { ++tally->frames; }
};

// Each routine takes its inputs by value, so nothing dangles once its host is gone.
Routine ActThenWait(Tally* tally, std::function<void()> act) {
    FrameGuard guard{tally};
    ++tally->started;
    act();
    co_await WaitFrame();
    ++tally->afterWait;
}

Routine WaitForever(Tally* tally) {
    FrameGuard guard{tally};
    for (;;) co_await WaitFrame();
}

Routine Parent(Tally* tally) {
    FrameGuard guard{tally};
    co_await WaitForever(tally);
    ++tally->afterWait;
}

Routine CountEachFrame(int* count) {
    for (;;) {
        ++*count;
        co_await WaitFrame();
    }
}

Routine CountFixedSteps(int* count) {
    for (;;) {
        co_await WaitFixedStep();
        ++*count;
    }
}

// Makes the next started routine take a slot that a pass reaches after `index`; the slots on the way are
// parked with routines that run until the fixture stops them.
void FreeSlotAfter(std::uint32_t index, int* parked) {
    for (;;) {
        const RoutineHandle h = RoutineScheduler::StartDetached(CountEachFrame(parked));
        if (h.Index() > index) {
            RoutineScheduler::Stop(h);
            return;
        }
    }
}

TEST_F(ReviewRoutineTest, ARoutineThatStopsOrDestroysItsOwnHostEndsAtItsNextWait) {
    struct Case {
        const char* name;
        std::function<void(Host*, RoutineHandle*)> act;
        bool deferred;  // Destroy takes effect at the end of the frame; until then the routine may go on
    };
    const Case cases[] = {
        {"StopRoutine(self)", [](Host* h, RoutineHandle* self) { h->StopRoutine(*self); }, false},
        {"StopAllRoutines", [](Host* h, RoutineHandle*) { h->StopAllRoutines(); }, false},
        {"Destroy(object)", [](Host* h, RoutineHandle*) { Destroy(h->GetGameObject()); }, true},
        {"DestroyImmediate(object)", [](Host* h, RoutineHandle*) { DestroyImmediate(h->GetGameObject()); }, false},
        {"DestroyImmediate(host)", [](Host* h, RoutineHandle*) { DestroyImmediate(h); }, false},
        {"SetActive(false)", [](Host* h, RoutineHandle*) { h->GetGameObject()->SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tally tally;
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        auto self = std::make_shared<RoutineHandle>();
        // The handle is known only after Start returns, so the action runs on the routine's second step.
        const bool needsHandle = std::string(c.name) == "StopRoutine(self)";
        std::function<void()> act = [&c, host, self] { c.act(host, self.get()); };
        if (needsHandle) {
            auto armed = std::make_shared<bool>(false);
            act = [&c, host, self, armed] {
                if (*armed) c.act(host, self.get());
            };
            Routine r = [](Tally* t, std::function<void()> step, std::shared_ptr<bool> arm) -> Routine {
                FrameGuard guard{t};
                ++t->started;
                co_await WaitFrame();
                *arm = true;
                step();
                co_await WaitFrame();
                ++t->afterWait;
            }(&tally, act, armed);
            *self = host->StartRoutine(std::move(r));
            FrameLoop::RunFrames(1);
        } else {
            *self = host->StartRoutine(ActThenWait(&tally, act));
        }
        EXPECT_EQ(tally.started, 1);
        EXPECT_EQ(self->IsRunning(), c.deferred);
        FrameLoop::RunFrames(3);
        EXPECT_FALSE(self->IsRunning());
        EXPECT_LE(tally.afterWait, c.deferred ? 1 : 0);
        EXPECT_EQ(tally.frames, 1);
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
        SceneManager::Reset();
    }
}

TEST_F(ReviewRoutineTest, StoppingAParentWhileItsNestedRoutineWaitsEndsBoth) {
    struct Case {
        const char* name;
        std::function<void(Host*, const RoutineHandle&)> stop;
    };
    const Case cases[] = {
        {"StopRoutine", [](Host* h, const RoutineHandle& r) { h->StopRoutine(r); }},
        {"deactivate", [](Host* h, const RoutineHandle&) { h->GetGameObject()->SetActive(false); }},
        {"destroy", [](Host* h, const RoutineHandle&) { Destroy(h->GetGameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tally tally;
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        const RoutineHandle handle = host->StartRoutine(Parent(&tally));
        FrameLoop::RunFrames(2);
        EXPECT_EQ(tally.frames, 0);
        c.stop(host, handle);
        FrameLoop::RunFrames(2);
        EXPECT_EQ(tally.frames, 2);  // the nested frame and its parent
        EXPECT_EQ(tally.afterWait, 0);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(RoutineScheduler::RunningCount(), 0u);
        SceneManager::Reset();
    }
}

TEST_F(ReviewRoutineTest, ARoutineStartedOrReplacedDuringAPassWaitsForTheNextFrame) {
    int counts[3] = {0, 0, 0};
    RoutineHandle victim;
    RoutineHandle replacement;
    // The first routine (lowest slot) stops the second and starts a third, which takes the freed slot,
    // one that this pass has not reached yet.
    auto first = [](int* counts, RoutineHandle* victim, RoutineHandle* replacement) -> Routine {
        co_await WaitFrame();
        RoutineScheduler::Stop(*victim);
        *replacement = RoutineScheduler::StartDetached(CountEachFrame(&counts[2]));
        for (;;) {
            ++counts[0];
            co_await WaitFrame();
        }
    };
    const RoutineHandle firstHandle = RoutineScheduler::StartDetached(first(counts, &victim, &replacement));
    int parked = 0;
    FreeSlotAfter(firstHandle.Index(), &parked);
    victim = RoutineScheduler::StartDetached(CountEachFrame(&counts[1]));
    EXPECT_EQ(counts[1], 1);
    FrameLoop::RunFrames(1);
    EXPECT_EQ(replacement.Index(), victim.Index());
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);  // its start, and no resume in the pass it started in
    for (int frame = 2; frame <= 5; ++frame) {
        FrameLoop::RunFrames(1);
        EXPECT_EQ(counts[0], frame);
        EXPECT_EQ(counts[2], frame);
    }
}

TEST_F(ReviewRoutineTest, AConditionIsTestedAtOnceThenOncePerFrameWhateverThePhases) {
    int tests = 0;
    bool done = false;
    auto condition = [&tests, &done] {
        ++tests;
        return done;
    };
    auto waiter = [](decltype(condition) cond, int* resumed) -> Routine {
        co_await WaitUntil(cond);
        ++*resumed;
        // An end-of-frame wait in the same frame does not let the condition wait be looked at again.
        co_await WaitEndOfFrame();
        ++*resumed;
    };
    int resumed = 0;
    RoutineScheduler::StartDetached(waiter(condition, &resumed));
    EXPECT_EQ(tests, 1);
    for (int frame = 1; frame <= 4; ++frame) {
        FrameLoop::RunFrame(0.05);  // two fixed steps and an end of frame each
        EXPECT_EQ(tests, 1 + frame);
    }
    done = true;
    FrameLoop::RunFrames(1);
    EXPECT_EQ(tests, 6);
    EXPECT_EQ(resumed, 2);
}

TEST_F(ReviewRoutineTest, AFixedStepWaitResumesOncePerStep) {
    int count = 0;
    RoutineScheduler::StartDetached(CountFixedSteps(&count));
    // A long stall runs the most steps a frame allows and drops the rest, so the table starts from zero.
    FrameLoop::RunFrame(0.5);
    EXPECT_EQ(count, 8);
    count = 0;
    const struct {
        double seconds;
        int steps;
    } frames[] = {{0.015, 0}, {0.015, 1}, {0.045, 2}, {0.001, 0}, {0.07, 4}};
    int expected = 0;
    for (const auto& f : frames) {
        FrameLoop::RunFrame(f.seconds);
        expected += f.steps;
        EXPECT_EQ(count, expected) << f.seconds;
    }
}

TEST_F(ReviewRoutineTest, ARoutineWhoseHostAnEarlierRoutineDestroysIsNotResumed) {
    Tally tally;
    Host* killer = GameObject::Create("killer")->AddComponent<Host>();
    Host* victim = GameObject::Create("victim")->AddComponent<Host>();
    const ObjectId victimObject = victim->GetGameObject()->Id();
    auto kill = [](ObjectId target) -> Routine {
        co_await WaitFrame();
        DestroyImmediate(Object::Find(target));
    };
    const RoutineHandle killing = killer->StartRoutine(kill(victimObject));
    int parked = 0;
    FreeSlotAfter(killing.Index(), &parked);
    victim->StartRoutine(ActThenWait(&tally, [] {}));
    FrameLoop::RunFrames(2);
    EXPECT_EQ(tally.afterWait, 0);
    EXPECT_EQ(tally.frames, 1);
    EXPECT_FALSE(Object::IsAlive(victimObject));
}

}  // namespace
