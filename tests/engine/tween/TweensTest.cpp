/*
 * Drives tweens over local variables through hand-picked time steps and compares the values,
 * callback counts and handle state with results worked out by hand. A tween gets its getter and
 * setter as lambdas or from TweenProp, is configured through the TweenRef that comes back, and
 * moves when Step, Tweens::Update or the frame loop advances time. The tween system is static
 * state, so the loops over case tables call Tweens::Clear before each case. Without that, a tween
 * left over from the previous case would still write through references to locals that have gone
 * out of scope.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/time/Time.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace engine;
using quarrow::test::FloatProp;
using quarrow::test::Target;
using quarrow::test::TweenProp;

// Step is also called from a captureless lambda in the kill test, so it has to stay callable
// without a fixture object.
class TweensTest : public quarrow::test::TweenFixture {};

TEST_F(TweensTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    FloatProp p;
    bool done = false;
    // No SetEase here, so the default ease applies. At t = 0.25 out-quad gives 0.25 * 1.75 =
    // 0.4375, which is 4.375 of the way to 10, where a linear tween would give 2.5.
    TweenRef t = Tweens::To([&p] { return p.value; }, [&p](float v) { p.value = v; }, 10.0f, 1.0f)
                     .OnComplete([&done] { done = true; });
    Step(0.25f);
    EXPECT_FLOAT_EQ(p.value, 10 * (0.25f * (2 - 0.25f)));
    Step(0.25f, 3);
    // Compared exactly, not approximately: the last update has to land on the end value itself,
    // whatever rounding the summed steps carry.
    EXPECT_EQ(p.value, 10.0f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
}

struct LoopCase {
    const char* name;
    // -1 means endless.
    int loops;
    LoopType type;
    std::vector<std::pair<float, float>> timeValue;  // absolute time → expected value
    // OnStepComplete calls expected by the last listed time; for finite tweens the final loop
    // counts too, so three loops give 3.
    int stepsAtEnd;
    bool completeAtEnd;
};

TEST_F(TweensTest, LoopsRestartYoyoIncrementalAndEndless) {
    // Each loop lasts 1 s and runs linearly from 0 to 10. Incremental starts its second loop at
    // 10, so 1.5 s gives 15. Yoyo runs odd-indexed loops backwards: 11.75 s is 0.75 into loop 11,
    // so the value is 10 - 7.5 = 2.5, and an even loop count ends back at 0.
    const std::vector<LoopCase> cases = {
        {"restart x3", 3, LoopType::Restart, {{0.5f, 5}, {1.5f, 5}, {2.25f, 2.5f}, {3.0f, 10}}, 3, true},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.5f, 5}, {1.25f, 7.5f}, {2.0f, 0}}, 2, true},
        {"incremental x2", 2, LoopType::Incremental, {{0.5f, 5}, {1.5f, 15}, {2.0f, 20}}, 2, true},
        {"endless yoyo", -1, LoopType::Yoyo, {{0.5f, 5}, {1.5f, 5}, {10.25f, 2.5f}, {11.75f, 2.5f}}, 11, false},
        {"endless restart", -1, LoopType::Restart, {{0.75f, 7.5f}, {100.25f, 2.5f}}, 100, false},
    };
    for (const LoopCase& c : cases) {
        Tweens::Clear();
        FloatProp p;
        int steps = 0, completes = 0;
        TweenRef t = TweenProp(p, 10, 1)
                         .SetLoops(c.loops, c.type)
                         .OnStepComplete([&steps] { ++steps; })
                         .OnComplete([&completes] { ++completes; });
        float now = 0;
        for (auto [time, expected] : c.timeValue) {
            // Times in the table are absolute, so the step is the difference. The endless restart
            // case jumps from 0.75 to 100.25 in one step and must still report each of the 100
            // loop ends it crosses.
            Step(time - now);
            now = time;
            EXPECT_NEAR(p.value, expected, 1e-4) << c.name << " at " << time;
        }
        EXPECT_EQ(steps, c.stepsAtEnd) << c.name;
        EXPECT_EQ(completes, c.completeAtEnd ? 1 : 0) << c.name;
        EXPECT_EQ(t.IsActive(), !c.completeAtEnd) << c.name;
    }
}

TEST_F(TweensTest, KillWithoutCompletingNeverCallsCompletion) {
    struct Way {
        const char* name;
        std::function<void(TweenRef, ObjectId)> kill;
    };
    // Each way receives the handle and the linked target's id and uses whichever it needs, if any.
    // The expected count of 1 relies on the Clear in the loop. In the last way a zero-length
    // virtual tween does the killing from its setter, so it needs a Step of its own to run.
    const std::vector<Way> ways = {
        {"handle", [](TweenRef t, ObjectId) { t.Kill(); }},
        {"id", [](TweenRef, ObjectId) { EXPECT_EQ(Tweens::KillById(7), 1); }},
        {"target", [](TweenRef, ObjectId target) { EXPECT_EQ(Tweens::Kill(target), 1); }},
        {"all", [](TweenRef, ObjectId) { EXPECT_EQ(Tweens::KillAll(), 1); }},
        {"from another tween's callback",
         [](TweenRef t, ObjectId) { Tweens::Virtual(0.0f, 1.0f, 0.0f, [t](float) mutable { t.Kill(); }); Step(0.1f); }},
    };
    for (const Way& w : ways) {
        Tweens::Clear();
        Target target;
        FloatProp p;
        int completes = 0, kills = 0;
        TweenRef t = TweenProp(p, 10, 1)
                         .SetId(7)
                         .SetLink(target.Id())
                         .OnComplete([&completes] { ++completes; })
                         .OnKill([&kills] { ++kills; });
        Step(0.5f);
        w.kill(t, target.Id());
        // Read after the kill, not before, because the last way steps time itself and the tween
        // may be written once more before it dies.
        float at = p.value;
        int writes = p.writes;
        // Three more seconds go well past the 1 s duration, so a tween that survived the kill
        // would have moved and completed by now.
        Step(1.0f, 3);
        EXPECT_EQ(completes, 0) << w.name;
        EXPECT_EQ(kills, 1) << w.name;
        EXPECT_FALSE(t.IsActive()) << w.name;
        EXPECT_EQ(p.value, at) << w.name;
        EXPECT_EQ(p.writes, writes) << w.name;
    }
}

TEST_F(TweensTest, KillCompletingJumpsToTheEndAndCallsCompletionOnce) {
    // An endless tween has no natural end, yet a completing kill must still put it at 10 and call
    // completion.
    for (int loops : {1, 3, -1}) {
        Tweens::Clear();
        FloatProp p;
        std::vector<std::string> order;
        TweenRef t = TweenProp(p, 10, 1)
                         .SetLoops(loops, LoopType::Restart)
                         .OnComplete([&] { order.push_back("complete"); })
                         .OnKill([&] { order.push_back("kill"); });
        Step(0.25f);
        t.Kill(true);
        EXPECT_EQ(p.value, 10.0f) << loops;
        EXPECT_EQ(order, (std::vector<std::string>{"complete", "kill"})) << loops;
        EXPECT_FALSE(t.IsActive());
        // The handle is dead by now, so a second completing kill must add nothing to the two
        // recorded calls.
        t.Kill(true);
        Step(1);
        EXPECT_EQ(order.size(), 2u) << loops;
    }
}

TEST_F(TweensTest, DeadHandlesAreNoOps) {
    // A default-constructed handle refers to no tween. Its setters still return a handle, so a
    // whole chain on it stays harmless.
    TweenRef never;
    never.Kill();
    never.Kill(true);
    EXPECT_FALSE(never.IsActive());
    EXPECT_FALSE(never.SetEase(Ease::InBack).SetLoops(3).IsActive());

    FloatProp a, b;
    TweenRef first = TweenProp(a, 1, 0.5f);
    Step(1);  // completes and is recycled
    EXPECT_FALSE(first.IsActive());
    // The pool hands the same record to the next tween; the stale handle must not reach it.
    TweenRef second = TweenProp(b, 1, 1);
    first.Kill();
    first.Complete();
    first.Pause();
    EXPECT_TRUE(second.IsActive());
    // Equality has to tell the two handles apart even when they refer to the same reused record.
    EXPECT_FALSE(first == second);
    // Had the stale Pause or Complete got through, the value would be 0 or 1 here and not half
    // way.
    Step(0.5f);
    EXPECT_NEAR(b.value, 0.5f, 1e-6);
}

TEST_F(TweensTest, DestroyedTargetStopsTheTweenSilently) {
    auto target = std::make_unique<Target>();
    FloatProp p;
    // One counter serves three callbacks with weights 1, 100 and 1000, so its value shows which of
    // them ran: 1 means a single update and neither completion nor kill.
    int callbacks = 0;
    TweenRef t = TweenProp(p, 10, 1)
                     .SetLink(target->Id())
                     .OnUpdate([&callbacks] { ++callbacks; })
                     .OnComplete([&callbacks] { callbacks += 100; })
                     .OnKill([&callbacks] { callbacks += 1000; });
    Step(0.5f);
    EXPECT_EQ(callbacks, 1);
    int writes = p.writes;
    // The id is saved first because the target is gone when IsTweening is asked about it.
    ObjectId id = target->Id();
    target.reset();
    // Four quarter seconds would carry the tween past its end, so silence here means it was
    // dropped, not that it was still waiting.
    Step(0.25f, 4);
    EXPECT_EQ(p.writes, writes);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(id));
    t.Kill(true);  // nothing left to complete
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweensTest, UnscaledTweensIgnoreTheTimeScale) {
    FloatProp scaled, unscaled;
    TweenProp(scaled, 10, 1);
    // SetUpdate(true) puts this tween on the second argument of Tweens::Update, the unscaled time;
    // the other one follows the first argument.
    TweenProp(unscaled, 10, 1).SetUpdate(true);
    Tweens::Update(0.0f, 0.5f);  // time scale 0: scaled time stands still
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 5.0f);
    Tweens::Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(scaled.value, 2.5f);
    EXPECT_FLOAT_EQ(unscaled.value, 7.5f);
}

TEST_F(TweensTest, RelativeAndFrom) {
    struct Case {
        const char* name;
        std::function<void(TweenRef)> setup;
        float end;
        float atHalf, atEnd;
    };
    // The property holds 4 when the tween starts.
    const std::vector<Case> cases = {
        {"plain", [](TweenRef) {}, 10, 7, 10},
        {"relative", [](TweenRef t) { t.SetRelative(); }, 2, 5, 6},
        {"from value", [](TweenRef t) { t.From(0.0f); }, 10, 5, 10},
        {"from end", [](TweenRef t) { t.From(); }, 10, 7, 4},
        {"from end relative", [](TweenRef t) { t.From().SetRelative(); }, 2, 5, 4},
        {"from of another type is ignored", [](TweenRef t) { t.From(Vector2(1, 1)); }, 10, 7, 10},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        // Starts at 1 so that reading the start too early shows: the plain case would then give
        // 5.5 at half time and not 7.
        FloatProp p{1, 0};
        TweenRef t = TweenProp(p, c.end, 1);
        c.setup(t);
        p.value = 4;  // changed after creation: the start is read on the first update
        Step(0.5f);
        EXPECT_FLOAT_EQ(p.value, c.atHalf) << c.name;
        Step(0.5f);
        EXPECT_FLOAT_EQ(p.value, c.atEnd) << c.name;
    }
}

TEST_F(TweensTest, DelayWaitsBeforeStartingAndReadsTheStartAfterIt) {
    FloatProp p;
    int starts = 0;
    TweenProp(p, 10, 1).SetDelay(0.5f).OnStart([&starts] { ++starts; });
    Step(0.25f);
    // The setter must not run during the delay, not even to write the start value back.
    EXPECT_EQ(p.writes, 0);
    EXPECT_EQ(starts, 0);
    // Changed while the delay runs. The tween must pick up 2 as its start, which gives 2 + 8 *
    // 0.25 = 4 after the next step.
    p.value = 2;
    Step(0.5f);  // 0.25 s into the tween
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(p.value, 2 + 8 * 0.25f);
}

TEST_F(TweensTest, TweenCreatedInACallbackStartsOnTheNextUpdate) {
    FloatProp a, b;
    TweenRef second;
    // The new tween is created while an update is in progress. That update must leave it alone, or
    // b would already have been written below.
    TweenProp(a, 1, 0.5f).OnComplete([&] { second = TweenProp(b, 10, 1); });
    Step(0.5f);
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(b.writes, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.value, 5);
}

TEST_F(TweensTest, ATweenMayKillItselfAndOthersFromItsCallbacks) {
    FloatProp a, b, c;
    TweenRef tb = TweenProp(b, 10, 4);
    // Declared before it is assigned because the callback captures it by reference and needs the
    // finished handle when it runs.
    TweenRef ta;
    ta = TweenProp(a, 10, 1).SetLoops(-1).OnStepComplete([&] {
        ta.Kill();
        tb.Kill();
    });
    TweenRef tc = TweenProp(c, 10, 4);
    Step(1.5f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_TRUE(tc.IsActive());
    // The tween created last must lose no time to the two kills made during the previous update:
    // 1.5 + 1.0 = 2.5 s of 4 gives 6.25.
    Step(1.0f);
    EXPECT_FLOAT_EQ(c.value, 10 * 2.5f / 4);
}

TEST_F(TweensTest, PauseRestartRewindGoto) {
    FloatProp p;
    int completes = 0;
    // Auto-kill is off so that the handle outlives completion and can be rewound and restarted
    // further down.
    TweenRef t = TweenProp(p, 10, 1).SetAutoKill(false).OnComplete([&completes] { ++completes; });
    Step(0.5f);
    t.Pause();
    // Time that passes while paused is not caught up later: after Play, another 0.25 s leads to
    // 7.5, not 10.
    Step(0.25f);
    EXPECT_FLOAT_EQ(p.value, 5);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(p.value, 7.5f);
    // Goto writes the value at once and leaves the tween paused unless its second argument is
    // true. The second jump therefore plays on from 0.4, and 0.1 s later the value is 5.
    t.Goto(0.2f);
    EXPECT_FLOAT_EQ(p.value, 2);
    EXPECT_FALSE(t.IsPlaying());
    t.Goto(0.4f, true);
    Step(0.1f);
    EXPECT_NEAR(p.value, 5, 1e-5);
    Step(1);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // kept: auto-kill off
    t.Rewind();
    EXPECT_EQ(p.value, 0.0f);
    t.Restart();
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 5);
    Step(0.5f);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweensTest, ChangesThroughTheHandleOfARunningTweenTakeEffectAtOnce) {
    // Running tweens take a shortcut on plain frames; any change made through the handle must end it.
    struct Case {
        const char* name;
        std::function<void(TweenRef, Target&)> change;
        std::function<void(const FloatProp&, int updates)> check;
    };
    // Three plain frames bring the value to 3, and one more would make it 4. Pausing or linking to
    // a dead object must hold it at 3, an update callback must not disturb the 4, and an ease that
    // returns 1 must jump straight to 10.
    const std::vector<Case> cases = {
        {"pause", [](TweenRef t, Target&) { t.Pause(); }, [](const FloatProp& p, int) { EXPECT_FLOAT_EQ(p.value, 3); }},
        {"on update", [](TweenRef t, Target&) { t.OnUpdate([] {}); },
         [](const FloatProp& p, int) { EXPECT_FLOAT_EQ(p.value, 4); }},
        {"custom ease", [](TweenRef t, Target&) { t.SetEase([](float) { return 1.0f; }); },
         [](const FloatProp& p, int) { EXPECT_FLOAT_EQ(p.value, 10); }},
        {"link to a dead object",
         [](TweenRef t, Target&) {
             auto gone = std::make_unique<Target>();
             // The object dies when this lambda returns, so the link is already broken when the
             // next frame looks at it.
             t.SetLink(gone->Id());
         },
         [](const FloatProp& p, int) { EXPECT_FLOAT_EQ(p.value, 3); }},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        Target target;
        FloatProp p;
        TweenRef t = TweenProp(p, 10, 10);
        Step(1, 3);  // plain frames
        c.change(t, target);
        Step(1);
        c.check(p, 4);
    }
}

TEST_F(TweensTest, IntegerAndVirtualTweensRoundHalfToEven) {
    std::vector<int> seen;
    // Plain rounding to nearest would turn 2.5 into 3. Ties go to the even neighbour, so 2.5
    // becomes 2 while 3.5 becomes 4.
    Tweens::Virtual(0, 10, 1.0f, [&seen](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Step(0.25f);  // 2.5 → 2
    Step(0.1f);   // 3.5 → 4
    Step(1.0f);
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 10}));

    float f = -1;
    Tweens::Virtual(1.0f, 3.0f, 2.0f, [&f](float v) { f = v; }).SetEase(Ease::Linear);
    Step(1.0f);
    EXPECT_FLOAT_EQ(f, 2);
}

// Angle of a quaternion about z in degrees, unwrapped into [0, 360).
float ZAngle(Quaternion q) { return QuaternionToEuler(q).z; }

TEST_F(TweensTest, RotationShortestWayPerAxisVersusFullTurns) {
    struct Case {
        const char* name;
        float startZ, endZ;
        RotateMode mode;
        std::vector<std::pair<float, float>> fractionAngle;
    };
    // Fast turns by the shorter arc: from 10 to 350 is -20 degrees, so a quarter of the way is 5.
    // FastBeyond360 keeps the full difference of 340, which gives 10 + 85 = 95. For 720, a
    // fraction of 0.625 is 450 degrees, seen as 90.
    const std::vector<Case> cases = {
        {"fast goes back over 0", 10, 350, RotateMode::Fast, {{0.25f, 5}, {0.5f, 0}, {1, 350}}},
        {"fast never exceeds half a turn", 0, 270, RotateMode::Fast, {{0.5f, 315}, {1, 270}}},
        {"beyond 360 spins two turns", 0, 720, RotateMode::FastBeyond360, {{0.125f, 90}, {0.25f, 180}, {0.375f, 270}, {0.625f, 90}}},
        {"beyond 360 takes the long way", 10, 350, RotateMode::FastBeyond360, {{0.25f, 95}, {0.5f, 180}}},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        Quaternion q = EulerToQuaternion({0, 0, c.startZ});
        Tweens::ToRotation([&q] { return q; }, [&q](Quaternion v) { q = v; }, {0, 0, c.endZ}, 1.0f, c.mode)
            .SetEase(Ease::Linear);
        float now = 0;
        for (auto [fraction, angle] : c.fractionAngle) {
            // The duration is 1 s, so a fraction of the turn is also a time in seconds.
            Step(fraction - now);
            now = fraction;
            float got = ZAngle(q);
            // The remainder folds the difference into -180..180, so 359.995 against 0 counts as
            // 0.005 apart and not as nearly a full turn.
            float diff = std::fabs(std::remainder(got - angle, 360.0f));
            EXPECT_LT(diff, 0.01f) << c.name << " at " << fraction << ": " << got;
        }
    }
}

// From 350 to 30 the short way is 40 degrees through 0, so the middle lies at 10; the long way
// would pass 190.
TEST_F(TweensTest, QuaternionTweensSlerpTheShortWay) {
    Quaternion q = EulerToQuaternion({0, 0, 350});
    Tweens::To([&q] { return q; }, [&q](Quaternion v) { q = v; }, EulerToQuaternion({0, 0, 30}), 1.0f)
        .SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(std::fabs(std::remainder(ZAngle(q) - 10, 360.0f)), 0, 0.01f);
}

TEST_F(TweensTest, PathsPassThroughEveryWaypoint) {
    const std::vector<Vector3> points = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (bool closed : {false, true}) {
        Tweens::Clear();
        Vector3 pos(0);
        Tweens::ToPath([&pos] { return pos; }, [&pos](Vector3 v) { pos = v; }, points, 1.0f, closed);
        std::vector<float> nearest(points.size(), 1e9f);
        // The inclusive bound gives one step more than the duration needs, so rounding in the
        // summed 1/400 steps cannot leave the path short of its end.
        for (int i = 0; i <= 400; ++i) {
            Step(1.0f / 400);
            for (std::size_t k = 0; k < points.size(); ++k)
                nearest[k] = std::min(nearest[k], glm::length(pos - points[k]));
        }
        for (std::size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.02f) << closed << " point " << k;
        // The path begins at the current position, here the origin. A closed path returns there,
        // although the origin is not among the waypoints; an open one stops on the last waypoint.
        Vector3 end = closed ? Vector3(0) : points.back();
        EXPECT_LT(glm::length(pos - end), 1e-4f) << closed;
    }
}

TEST_F(TweensTest, AlphaTweensLeaveTheOtherChannelsLive) {
    Color c{1, 0, 0, 1};
    Tweens::ToAlpha([&c] { return c; }, [&c](Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    c.g = 0.5f;  // someone else changes the colour meanwhile
    // The setter receives a whole colour, so the tween has to read the current one before each
    // write. Reusing the colour from the start would put green back to 0.
    Step(0.25f);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.25f);
}

TEST_F(TweensTest, PoolsAreReusedAfterReserve) {
    Tweens::Reserve(8, 4);
    Tweens::PoolStats before = Tweens::Stats();
    // At least, not exactly, because the pool may already hold more records than were asked for.
    EXPECT_GE(before.freeTweens, 8);
    EXPECT_GE(before.freeSequences, 4);
    for (int round = 0; round < 5; ++round) {
        FloatProp p[6];
        for (FloatProp& x : p) TweenProp(x, 1, 0.1f);
        EXPECT_EQ(Tweens::Stats().activeTweens, 6);
        // 0.2 s finishes the 0.1 s tweens before the array they write to goes out of scope at the
        // end of the round.
        Step(0.2f);
    }
    Tweens::PoolStats after = Tweens::Stats();
    EXPECT_EQ(after.activeTweens, 0);
    EXPECT_EQ(after.freeTweens, before.freeTweens);
}

TEST_F(TweensTest, InstallRunsTweensInTheFrameLoop) {
    Time::Reset();
    Tweens::Install();
    // If the second call registered another update, tweens would run at double speed and the value
    // would reach 60 after these 30 frames.
    Tweens::Install();  // once is kept
    FloatProp p;
    TweenProp(p, 60, 1);
    FrameLoop::RunFrames(30);
    EXPECT_NEAR(p.value, 30, 1e-3);
}

TEST_F(TweensTest, MissingGetterOrSetterMakesNoTween) {
    // An empty std::function cannot be called, so the request has to be turned down at creation,
    // with an inactive handle as the result. A path without waypoints is answered the same way.
    std::function<float()> none;
    TweenRef t = Tweens::To(none, [](float) {}, 1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::ToPath([] { return Vector3(0); }, [](Vector3) {}, {}, 1.0f).IsActive());
}

}  // namespace
