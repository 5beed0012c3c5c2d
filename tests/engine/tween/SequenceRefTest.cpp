/*
 * Drives sequences of tweens with hand-fed time and checks the values they write, the callbacks
 * they run and when their handles die. A test builds a timeline over local FloatProps, advances it
 * with Step or Tweens::Update, then reads the property's value and write count or the fixture's
 * log. Nothing moves between updates, so expected values follow from the summed steps. Most tweens
 * are linear, which makes those values plain fractions of the way from start to end.
 */
#include "engine/tween/TweenRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace engine;
using quarrow::test::FloatProp;
using quarrow::test::Target;
using quarrow::test::TweenProp;

// The fixture resets the engine around each test, but table-driven tests run all cases in one body
// and so call Tweens::Clear themselves.
class SequenceRefTest : public quarrow::test::TweenFixture {};

// Two steps on one value: 0 → 10 over 1 s, then 10 → 20 over 1 s.
SequenceRef TwoSteps(FloatProp& p) {
    // The tweens keep p by reference, so p must outlive their last update. The second tween starts
    // from 10 only because it reads its start when reached.
    return Tweens::Sequence().Append(TweenProp(p, 10, 1)).Append(TweenProp(p, 20, 1));
}

TEST_F(SequenceRefTest, RestartAndYoyoLoopsAtChosenTimes) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // Absolute times in ascending order, each with the value expected then. A pass lasts 2 s,
        // so for the endless yoyo 10.5 s is 0.5 s into the sixth pass, which runs backward:
        // position 1.5 s, value 15.
        std::vector<std::pair<float, float>> timeValue;
        bool activeAtEnd;
    };
    const std::vector<Case> cases = {
        {"restart x2", 2, LoopType::Restart, {{0.5f, 5}, {1.5f, 15}, {2.5f, 5}, {3.5f, 15}, {4, 20}}, false},
        {"yoyo x2", 2, LoopType::Yoyo, {{0.5f, 5}, {1.5f, 15}, {2.5f, 15}, {3.5f, 5}, {4, 0}}, false},
        {"endless yoyo", -1, LoopType::Yoyo, {{1.5f, 15}, {10.5f, 15}, {12.25f, 2.5f}, {13.75f, 17.5f}}, true},
        {"endless restart", -1, LoopType::Restart, {{1.75f, 17.5f}, {20.25f, 2.5f}}, true},
        {"restart across a pass in one update", 3, LoopType::Restart, {{0.5f, 5}, {2.75f, 7.5f}}, true},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        FloatProp p;
        int steps = 0;
        SequenceRef s = TwoSteps(p).SetLoops(c.loops, c.type).OnStepComplete([&steps] { ++steps; });
        float now = 0;
        for (auto [time, expected] : c.timeValue) {
            // Update takes elapsed time, so the difference is passed. Some differences span
            // several passes, such as 1.75 s to 20.25 s.
            Tweens::Update(time - now, time - now);
            now = time;
            EXPECT_NEAR(p.value, expected, 1e-4) << c.name << " at " << time;
        }
        EXPECT_EQ(s.IsActive(), c.activeAtEnd) << c.name;
        // One call is due for each finished pass, even when a single update crosses many: 20.25 /
        // 2 truncates to 10.
        EXPECT_EQ(steps, static_cast<int>(now / 2)) << c.name;
    }
}

TEST_F(SequenceRefTest, NestedTweenReadsItsStartWhenTheSequenceReachesIt) {
    FloatProp p{1, 0};
    SequenceRef s = Tweens::Sequence().AppendInterval(1).Append(TweenProp(p, 10, 1));
    p.value = 2;  // after building
    Step(0.5f);
    EXPECT_EQ(p.writes, 0);
    p.value = 4;  // after the sequence started, before it reached the tween
    // This step runs from 0.5 s to 1.5 s and crosses the tween's start at 1 s. The start value
    // must be 4, not the 1 or 2 held earlier, so halfway gives 7.
    Step(1.0f);
    EXPECT_FLOAT_EQ(p.value, 4 + 6 * 0.5f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 10);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceRefTest, JoinAfterAnIntervalStartsAtTheIntervalsStart) {
    FloatProp a, b;
    // The join goes to the start of the last appended item, here the interval at 1 s. So b runs
    // from 1 s to 2 s and the total stays 2 s.
    SequenceRef s = Tweens::Sequence().Append(TweenProp(a, 10, 1)).AppendInterval(1).Join(TweenProp(b, 10, 1));
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 5);
    EXPECT_EQ(b.writes, 0);
    Step(1.0f);
    EXPECT_FLOAT_EQ(b.value, 5);
}

// Each case places b differently around a 1 s tween of a, then checks the total length and the
// moment b is first written. For the delayed append, b is placed at 1 s, its 0.5 s delay moves it
// to 1.5 s, and the timeline ends at 2.5 s.
TEST_F(SequenceRefTest, TimelinePlacement) {
    struct Case {
        const char* name;
        std::function<SequenceRef(FloatProp&, FloatProp&)> build;
        float duration;
        float bStartsAt;
    };
    const std::vector<Case> cases = {
        {"append", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1)).Append(TweenProp(b, 1, 1)); }, 2, 1},
        {"join", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1)).Join(TweenProp(b, 1, 1)); }, 1, 0},
        {"insert", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1)).Insert(0.5f, TweenProp(b, 1, 1)); }, 1.5f, 0.5f},
        {"prepend", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1)).Prepend(TweenProp(b, 1, 0.5f)); }, 1.5f, 0},
        {"prepend interval", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1)).Join(TweenProp(b, 1, 1)).PrependInterval(0.25f); }, 1.25f, 0.25f},
        {"delay becomes an offset", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1)).Append(TweenProp(b, 1, 1).SetDelay(0.5f)); }, 2.5f, 1.5f},
        {"join follows a delayed tween", [](FloatProp& a, FloatProp& b) { return Tweens::Sequence().Append(TweenProp(a, 1, 1).SetDelay(0.5f)).Join(TweenProp(b, 1, 1)); }, 1.5f, 0.5f},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        FloatProp a, b;
        SequenceRef s = c.build(a, b);
        EXPECT_FLOAT_EQ(s.Duration(), c.duration) << c.name;
        // Step in 1/8 s; b is first written on the step that reaches its start.
        float firstWrite = -1;
        // The first step is zero seconds long, so an item at time 0 is seen at 0 and not at 0.125.
        // The starts are multiples of 1/8 s, which floats hold exactly, and 24 steps cover 3 s,
        // more than the longest case. If b is never written, firstWrite stays -1 and the check
        // fails.
        for (int i = 0; i <= 24 && firstWrite < 0; ++i) {
            Step(i == 0 ? 0.0f : 0.125f);
            if (b.writes > 0) firstWrite = static_cast<float>(i) * 0.125f;
        }
        EXPECT_FLOAT_EQ(firstWrite, c.bStartsAt) << c.name;
    }
}

TEST_F(SequenceRefTest, CallbacksFireInTimeOrder) {
    FloatProp p;
    SequenceRef s = Tweens::Sequence()
                        .AppendCallback(Note("A"))
                        .Append(TweenProp(p, 1, 1).OnStart(Note("tween start")).OnComplete(Note("tween complete")))
                        .AppendCallback(Note("B"))
                        .InsertCallback(0.5f, Note("C"))
                        .OnStart(Note("seq start"))
                        .OnComplete(Note("seq complete"))
                        .OnKill(Note("seq kill"));
    // Runs 1.5 s, past the 1 s end, so a callback that fired again would show in the log. C was
    // added after B but sits at 0.5 s and comes first; at 1 s the tween's completion precedes B.
    Step(0.125f, 12);
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "A", "tween start", "C", "tween complete", "B",
                                             "seq complete", "seq kill"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceRefTest, CallbacksFireOncePerPassInItsDirection) {
    struct Case {
        LoopType type;
        std::vector<std::string> expected;
    };
    // Callbacks at 0, 0.25 and at the end (1) of a 1 s timeline, three passes.
    const std::vector<Case> cases = {
        {LoopType::Restart, {"0", "q", "1", "0", "q", "1", "0", "q", "1"}},
        // Yoyo: the turning points fire once, on arrival; the middle one fires on every pass.
        {LoopType::Yoyo, {"0", "q", "1", "q", "0", "q", "1"}},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        log.clear();
        Tweens::Sequence()
            .InsertCallback(0, Note("0"))
            .InsertCallback(0.25f, Note("q"))
            .InsertCallback(1, Note("1"))
            .SetLoops(3, c.type);
        // Runs 3.75 s for three passes of 1 s. The step is an exact binary fraction, so updates
        // land right on 0.25 s and on the turning points, where a double call would be most
        // likely.
        Step(0.0625f, 60);
        EXPECT_EQ(log, c.expected) << static_cast<int>(c.type);
    }
}

TEST_F(SequenceRefTest, YoyoPlaysNestedTweensBackward) {
    FloatProp a, b;
    std::vector<float> bSeen;
    Tweens::Sequence()
        .Append(TweenProp(a, 10, 1))
        .Append(Tweens::To([&b] { return b.value; }, [&](float v) { b.value = v; bSeen.push_back(v); }, 10.0f, 1.0f)
                    .SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // Position on the way back is 4 - 2.5 = 1.5 s, halfway through b's tween. a must still hold
    // 10, as its part of the timeline is reached again only below 1 s.
    Step(0.5f, 5);  // 2.5 s: on the way back, inside the second tween
    EXPECT_FLOAT_EQ(b.value, 5);
    EXPECT_FLOAT_EQ(a.value, 10);
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.value, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.value, 5);
    EXPECT_EQ(bSeen, (std::vector<float>{0, 5, 10, 5, 0}));  // 0: read and written when reached at 1 s
}

TEST_F(SequenceRefTest, ZeroDurationSequencesCompleteOnTheirFirstUpdate) {
    int calls = 0, completes = 0;
    SequenceRef onlyCallback = Tweens::Sequence().AppendCallback([&calls] { ++calls; }).OnComplete([&] { ++completes; });
    SequenceRef empty = Tweens::Sequence().OnComplete([&] { ++completes; });
    FloatProp p;
    SequenceRef instant = Tweens::Sequence().Append(TweenProp(p, 3, 0)).OnComplete([&] { ++completes; });
    // One update must finish all three kinds: callback only, empty, and a zero-length tween, which
    // still writes its end value. The second update then shows that the callback does not repeat.
    Step(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(p.value, 3.0f);
    EXPECT_FALSE(onlyCallback.IsActive());
    EXPECT_FALSE(empty.IsActive());
    EXPECT_FALSE(instant.IsActive());
    Step(0.016f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceRefTest, KillWithoutCompletingRunsNoCompletionAnywhere) {
    FloatProp p;
    int completes = 0;
    SequenceRef s = Tweens::Sequence()
                        .Append(TweenProp(p, 10, 1).OnComplete([&] { ++completes; }))
                        .AppendCallback([&] { ++completes; })
                        .OnComplete([&] { ++completes; });
    Step(0.5f);
    s.Kill();
    // Taken after the kill, so any write in the next 3 s, well past the planned end, is caught.
    int writes = p.writes;
    Step(1, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(p.writes, writes);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceRefTest, KillCompletingRunsTheRestAndCompletion) {
    FloatProp p;
    std::vector<std::string>& order = log;
    SequenceRef s = Tweens::Sequence()
                        .Append(TweenProp(p, 10, 1).OnComplete(Note("tween")))
                        .AppendCallback(Note("callback"))
                        .Append(TweenProp(p, 20, 1))
                        .OnComplete(Note("sequence"));
    Step(0.25f);
    // The result is checked without another update, so Kill(true) has to play the remaining 1.75 s
    // within the call, running skipped callbacks in timeline order before the sequence's own
    // completion.
    s.Kill(true);
    EXPECT_EQ(p.value, 20.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"tween", "callback", "sequence"}));
}

TEST_F(SequenceRefTest, NestedTweensBelongToTheSequence) {
    FloatProp p;
    TweenRef inner = TweenProp(p, 10, 1);
    SequenceRef s = Tweens::Sequence().Append(inner);
    // Control calls on a nested handle have no effect. After 0.5 s the value is 5, whereas a pause
    // would leave 0 and a completion 10.
    inner.Kill();
    inner.Pause();
    inner.Complete();
    EXPECT_TRUE(inner.IsActive());
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 5);
    // A nested tween cannot go into a second sequence, nor a sequence into itself.
    SequenceRef other = Tweens::Sequence().Append(inner);
    // Both refused additions leave the length at 0.
    other.Append(other);
    EXPECT_FLOAT_EQ(other.Duration(), 0);
    EXPECT_EQ(Tweens::Stats().activeTweens, 0);  // the nested tween is not a top-level tween
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceRefTest, AStartedSequenceCannotBeExtended) {
    FloatProp a, b;
    SequenceRef s = Tweens::Sequence().Append(TweenProp(a, 1, 1));
    // The first update starts the sequence and so closes it to additions. The late tween then runs
    // on its own clock and is at 0.5 after 0.5 s.
    Step(0.1f);
    TweenRef late = TweenProp(b, 1, 1);
    s.Append(late);
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    EXPECT_TRUE(late.IsActive());  // stays a tween of its own
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.value, 0.5f);
}

TEST_F(SequenceRefTest, NestedTweenWithDestroyedTargetGoesQuietWhileTheSequenceGoesOn) {
    auto target = std::make_unique<Target>();
    FloatProp a, b;
    int completes = 0;
    SequenceRef s = Tweens::Sequence()
                        .Append(TweenProp(a, 10, 1).SetLink(target->Id()).OnComplete([&] { completes += 10; }))
                        .Join(TweenProp(b, 10, 1))
                        .OnComplete([&] { ++completes; });
    Step(0.5f);
    int writes = a.writes;
    target.reset();
    Step(0.5f);
    EXPECT_EQ(a.writes, writes);
    EXPECT_FLOAT_EQ(b.value, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceRefTest, LinkedSequenceDiesSilentlyWithItsTarget) {
    auto target = std::make_unique<Target>();
    FloatProp a;
    int callbacks = 0;
    SequenceRef s = Tweens::Sequence()
                        .Append(TweenProp(a, 10, 1))
                        .AppendCallback([&] { ++callbacks; })
                        .SetLink(target->Id())
                        .OnComplete([&] { ++callbacks; })
                        .OnKill([&] { ++callbacks; });
    Step(0.5f);
    target.reset();
    int writes = a.writes;
    Step(1, 2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(a.writes, writes);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceRefTest, TheLaterOfTwoJoinedTweensOnOneValueDecides) {
    // Fade to 0.5 and to 1 starting together: items update in the order they were added, so the later
    // one writes last; it reads its start (the first one's value) when first reached.
    FloatProp alpha{1, 0};
    Tweens::Sequence().Append(TweenProp(alpha, 0.5f, 0.2f)).Join(TweenProp(alpha, 1, 0.2f));
    const float dt = 1.0f / 60;
    // On the first frame the first tween writes 1 - 0.5 / 12, about 0.9583, and the second reads
    // that as its start. The expected curve therefore runs from 0.9583 to 1, not from 1 to 1.
    const float secondStart = 1 - 0.5f * (dt / 0.2f);
    for (int frame = 1; frame <= 12; ++frame) {
        Step(dt);
        float f = std::min(1.0f, frame * dt / 0.2f);
        EXPECT_NEAR(alpha.value, secondStart + (1 - secondStart) * f, 1e-5) << frame;
    }
    EXPECT_EQ(alpha.value, 1.0f);
}

TEST_F(SequenceRefTest, SequenceEaseShapesTheWholeTimeline) {
    FloatProp p;
    Tweens::Sequence().Append(TweenProp(p, 10, 1)).SetEase(Ease::InQuad);
    // Half the time eased by InQuad is timeline position 0.25 s; the nested tween stays linear and
    // gives 2.5.
    Step(0.5f);
    EXPECT_FLOAT_EQ(p.value, 2.5f);
}

TEST_F(SequenceRefTest, ACompletionCallbackMayReplaceTheSequenceInItsField) {
    // The game keeps its animation in one field and starts the next one from the completion callback.
    FloatProp p;
    SequenceRef mSeq;
    int rounds = 0;
    std::function<void()> start = [&] {
        // On later rounds this kills the very sequence whose completion callback is running, and
        // the next line overwrites its handle. On the first round the handle is still empty.
        mSeq.Kill();
        mSeq = Tweens::Sequence().Append(TweenProp(p, static_cast<float>(++rounds), 0.5f)).OnComplete([&] {
            if (rounds < 3) start();
        });
    };
    start();
    SequenceRef first = mSeq;
    Step(0.5f);  // the first completes and starts the second, which waits for the next update
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(mSeq.IsActive());
    EXPECT_EQ(p.value, 1.0f);
    // Two of the four steps finish rounds two and three; the other two show that no fourth round
    // starts.
    Step(0.5f, 4);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(p.value, 3.0f);
    EXPECT_FALSE(mSeq.IsActive());
    mSeq.Kill();  // long after it ended: a no-op
}

TEST_F(SequenceRefTest, NestedSequencesAndRestart) {
    FloatProp p;
    SequenceRef inner = Tweens::Sequence().Append(TweenProp(p, 10, 1));
    SequenceRef outer = Tweens::Sequence().AppendInterval(0.5f).Append(inner).SetAutoKill(false);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(p.value, 5);
    Step(1.0f);
    EXPECT_TRUE(outer.IsComplete());
    // Needs SetAutoKill(false), since a finished sequence would otherwise be dead. The rewind
    // writes the nested start value at once, before any update.
    outer.Restart();
    EXPECT_EQ(p.value, 0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(p.value, 5);
}

}  // namespace
