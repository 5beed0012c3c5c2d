/*
 * Plays strokes against small level scenes built in code and compares what the scene manager
 * reports with tables of expected results. A test builds a scene, subscribes its listeners, calls
 * InitForGame and lets one frame pass, because input stays off until then. Strokes then arrive by
 * one of two routes: Tap and Stroke queue pointer input and run frames, while Route hands samples
 * straight to the event system with no frame. Results are read from event counters and from the
 * manager's getters; the list of touched targets must be read before the release, since judging
 * clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/PointerEventData.h"
#include "game/DrawLineMouseDrag.h"
#include "game/EraserCursor.h"
#include "game/TargetNameRule.h"
#include "localization/VexTools.h"

using brenlow::game::GameSceneManager;
using brenlow::game::TopWrongColliderTries;
using engine::Vector2;

namespace {

// Adds event counters to the level scene fixture. GoogleTest makes a new fixture object for each
// test, so the counters start at zero there, but tests that loop over a table must zero them by
// hand for every case.
class GameSceneManagerTest : public quarrow::test::LevelSceneFixture {
protected:
    /// Subscribes counters to the scene's events. A wrong try is also checked for what the scene shows
    /// its listeners then: the count already raised and the stroke's touches already cleared.
    void Watch(GameSceneManager* mgr) {
        mgr->OnLevelCompleteEvent().Add(&completes, [this] { ++completes; });
        mgr->OnStartDrawEvent().Add(&starts, [this] { ++starts; });
        mgr->OnEndDrawEvent().Add(&ends, [this] { ++ends; });
        mgr->OnWrongTryEvent().Add(&wrongs, [this, mgr] {
            ++wrongs;
            // The local counter is raised first, so the first wrong try compares 1 with 1. This
            // only works if the counter started at zero together with a fresh manager.
            EXPECT_EQ(mgr->WrongTryCount(), wrongs);
            EXPECT_TRUE(mgr->CheckedColliders().empty());
            // The stroke must already be over when listeners run, so a listener sees the scene
            // between strokes and not in the middle of one.
            EXPECT_FALSE(mgr->StateDown());
        });
    }
    int completes = 0, starts = 0, ends = 0, wrongs = 0;
};

// A corridor along y = 256 from x = 40 to 472 with five targets on it.
const engine::Vector4 kCorridor{40, 226, 472, 286};
// With the default radius of 20 the circles cover x 60-100, 140-180, 236-276, 332-372 and 412-452.
// They reach from y = 236 to 276, which leaves 10 units of corridor above and below, so a stroke
// can pass a target without leaving the region.
const std::vector<quarrow::test::LevelSceneFixture::TargetSpec> kFive = {
    {"circle_id1", {80, 256}}, {"circle_id2", {160, 256}}, {"circle_id3", {256, 256}},
    {"circle_id4", {352, 256}}, {"circle_id5", {432, 256}}};

// One scene, the strokes drawn on it in turn, and the state expected after the last of them. A
// solving stroke has to come last, because the scene takes no input after it.
struct JudgementCase {
    const char* name;
    std::vector<quarrow::test::LevelSceneFixture::TargetSpec> targets;
    std::vector<std::vector<Vector2>> strokes;  // a single point is a tap
    bool solved;
    int wrongTries;
    // An entry is created the first time its target is missed, and later misses raise its count in
    // place.
    std::vector<TopWrongColliderTries> misses;  // in creation order
    // The id with the highest count; on equal counts the entry created first wins. It is -1 when
    // no target was missed, even if there were wrong tries.
    int topWrongId;
};

// The two "equal misses" cases belong together. In the first, the order of missing (7, then 3) is
// also the order of the targets in the scene, so it could not tell the two rules apart. The second
// swaps the strokes and expects 3, which shows that the order of missing decides.
std::vector<JudgementCase> JudgementCases() {
    // In the case that misses two of five, the stroke runs at y = 232 under target 2 and at y =
    // 280 over target 4. Both are 24 units from the centre line, outside the radius of 20 but
    // inside the corridor's 226 to 286. In the "most missed" case the first tap misses 7 and the
    // next two miss 3, giving {7, 1}, {3, 2}, so 3 wins although 7 was entered first.
    return {
        {"touches every target but leaves the region once",
         kFive,
         {{{80, 256}, {160, 256}, {256, 256}, {256, 320}, {256, 256}, {352, 256}, {432, 256}}},
         false, 1, {}, -1},
        {"stays inside but misses two of five",
         kFive,
         {{{80, 256}, {120, 256}, {120, 232}, {200, 232}, {256, 256}, {300, 256}, {300, 280}, {400, 280}, {432, 256}}},
         false, 1, {{2, 1}, {4, 1}}, 2},
        {"tap on the only target solves it", {{"circle_id1", {256, 256}}}, {{{256, 256}}}, true, 0, {}, -1},
        {"touching one target twice counts it once",
         {{"circle_id1", {100, 256}}, {"circle_id2", {400, 256}}},
         {{{100, 256}, {200, 256}, {100, 256}}},
         false, 1, {{2, 1}}, 2},
        {"a scene without targets is solved by a stroke inside", {}, {{{100, 256}, {300, 256}}}, true, 0, {}, -1},
        {"a scene without targets is not solved by a stroke that leaves", {}, {{{100, 256}, {100, 400}}}, false, 1, {}, -1},
        {"equal misses name the target missed first",
         {{"circle_id7", {100, 256}}, {"circle_id3", {400, 256}}},
         {{{400, 256}, {380, 256}}, {{100, 256}, {120, 256}}},
         false, 2, {{7, 1}, {3, 1}}, 7},
        {"equal misses the other way round",
         {{"circle_id7", {100, 256}}, {"circle_id3", {400, 256}}},
         {{{100, 256}, {120, 256}}, {{400, 256}, {380, 256}}},
         false, 2, {{3, 1}, {7, 1}}, 3},
        {"the most missed target wins over the first missed",
         {{"circle_id7", {100, 256}}, {"circle_id3", {400, 256}}},
         {{{400, 256}}, {{100, 256}}, {{100, 256}}},
         false, 3, {{7, 1}, {3, 2}}, 3},
        {"a wrong try and then a solving stroke",
         {{"circle_id1", {100, 256}}, {"circle_id2", {400, 256}}},
         {{{100, 256}, {200, 256}}, {{100, 256}, {400, 256}}},
         true, 1, {{2, 1}}, 2},
    };
}

TEST_F(GameSceneManagerTest, JudgesStrokes) {
    for (const JudgementCase& c : JudgementCases()) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so the scene is reset and SetUp is run again by
        // hand. SetUp also replaces cam and area, so it must come before the new scene is built
        // and initialised.
        engine::SceneManager::Reset();
        SetUp();
        // Watch compares the wrongs counter with the new manager's own count, so a total left from
        // the previous case would fail there.
        completes = starts = ends = wrongs = 0;
        GameSceneManager* mgr = MakeScene(kCorridor, c.targets);
        Watch(mgr);
        InitAndWait(mgr);
        // With input off the strokes would be ignored and the expectations below would fail for a
        // misleading reason, so the test stops here instead.
        ASSERT_TRUE(mgr->CanInput());
        for (const auto& s : c.strokes) {
            // Tap presses and releases within a single frame, while Stroke would spread the same
            // point over two.
            if (s.size() == 1) {
                Tap(s[0]);
            } else {
                Stroke(s);
            }
        }
        EXPECT_EQ(completes, c.solved ? 1 : 0);
        // A wrong stroke starts and ends just like a solving one, so both counts equal the number
        // of strokes.
        EXPECT_EQ(starts, static_cast<int>(c.strokes.size()));
        EXPECT_EQ(ends, static_cast<int>(c.strokes.size()));
        EXPECT_EQ(mgr->WrongTryCount(), c.wrongTries);
        EXPECT_EQ(wrongs, c.wrongTries) << "one wrong-try event per wrong stroke, none for the solving one";
        // The size is asserted because the loop below indexes the manager's list by the expected
        // length.
        ASSERT_EQ(mgr->TopWrongColliderNames().size(), c.misses.size());
        for (std::size_t i = 0; i < c.misses.size(); ++i) {
            EXPECT_EQ(mgr->TopWrongColliderNames()[i].ItemID, c.misses[i].ItemID) << i;
            EXPECT_EQ(mgr->TopWrongColliderNames()[i].Count, c.misses[i].Count) << i;
        }
        // Solving does not wipe the record of misses: the last case ends solved and still expects
        // target 2 here.
        EXPECT_EQ(mgr->TopWrongColliderID(), c.topWrongId);
        EXPECT_TRUE(mgr->CheckedColliders().empty());
        EXPECT_FALSE(mgr->WasOut());
        // A wrong try leaves input on for another attempt. Solving turns it off and swaps the
        // layers, hiding the game layer and showing the animation layer.
        EXPECT_EQ(mgr->CanInput(), !c.solved);
        EXPECT_EQ(mgr->GameLayerGO->ActiveSelf(), !c.solved);
        EXPECT_EQ(mgr->AnimationLayerGO->ActiveSelf(), c.solved);
    }
}

TEST_F(GameSceneManagerTest, FollowsTheStrokeFrameByFrame) {
    GameSceneManager* mgr = MakeScene(kCorridor, kFive);
    Watch(mgr);
    InitAndWait(mgr);
    // x = 150 is 10 units from the centre of circle_id2, so the press itself touches that target
    // before any movement. circle_id1 ends at x = 100 and is not reached yet.
    engine::Input::QueuePointer(ToScreen({150, 256}), true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(mgr->StateDown());
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(mgr->CheckedColliders().size(), 1u);
    EXPECT_EQ(mgr->CheckedColliders()[0]->GetGameObject()->Name(), "circle_id2");
    // Moving back over the same target and on to the first keeps touch order and takes each once.
    for (float x : {160.0f, 150.0f, 120.0f, 80.0f}) {
        engine::Input::QueuePointer(ToScreen({x, 256}), true);
        engine::FrameLoop::RunFrames(1);
    }
    // 160 and 150 lie in circle_id2 again, 120 lies in neither circle and 80 is the centre of
    // circle_id1. Four more samples therefore add just one entry.
    ASSERT_EQ(mgr->CheckedColliders().size(), 2u);
    EXPECT_EQ(mgr->CheckedColliders()[1]->GetGameObject()->Name(), "circle_id1");
    EXPECT_FALSE(mgr->WasOut());
    // y = 400 is above the corridor's upper edge at 286.
    engine::Input::QueuePointer(ToScreen({80, 400}), true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(mgr->WasOut());
    engine::Input::QueuePointer(ToScreen({80, 256}), true);
    engine::FrameLoop::RunFrames(1);
    EXPECT_TRUE(mgr->WasOut()) << "once out, the stroke stays out";
    engine::Input::QueuePointer(ToScreen({80, 256}), false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_FALSE(mgr->StateDown());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(mgr->WrongTryCount(), 1);
    // A stroke that left still counts the targets it did not touch.
    ASSERT_EQ(mgr->TopWrongColliderNames().size(), 3u);
    // Targets missed by the same stroke are entered in the order of the scene's item list, here 3,
    // 4, 5.
    EXPECT_EQ(mgr->TopWrongColliderNames()[0].ItemID, 3);
    EXPECT_EQ(mgr->TopWrongColliderNames()[2].ItemID, 5);
}

TEST_F(GameSceneManagerTest, IgnoresStrokesWhileInputIsOff) {
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {256, 256}}});
    Watch(mgr);
    mgr->InitForGame(cam, area);
    EXPECT_FALSE(mgr->CanInput()) << "input waits for the set-up frame";
    // The frame that Tap runs is also the one the set-up waits for. Input is therefore on when Tap
    // returns, as asserted below, yet the tap itself started nothing.
    Tap({256, 256});
    EXPECT_EQ(starts, 0);
    ASSERT_TRUE(mgr->CanInput());
    mgr->SetCanInput(false);
    Stroke({{256, 256}, {300, 256}});
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(completes, 0);
    // A finger pressed while input was off and lifted after it came on is no try at all.
    engine::Input::QueuePointer(ToScreen({256, 256}), true);
    // The press has to be consumed by a frame while input is still off. If press and release both
    // waited for the frame after input came on, they would form an ordinary tap and solve the
    // scene.
    engine::FrameLoop::RunFrames(1);
    mgr->SetCanInput(true);
    engine::Input::QueuePointer(ToScreen({256, 256}), false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(mgr->WrongTryCount(), 0);
}

TEST_F(GameSceneManagerTest, AStrokeCutOffByInputGoingOffIsDropped) {
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {100, 256}}, {"circle_id2", {400, 256}}});
    Watch(mgr);
    InitAndWait(mgr);
    engine::Input::QueuePointer(ToScreen({100, 256}), true);
    engine::FrameLoop::RunFrames(1);
    ASSERT_EQ(mgr->CheckedColliders().size(), 1u);
    mgr->SetCanInput(false);  // a pause in the middle of the stroke
    // No frame has run since input went off, so the stroke must be dropped inside SetCanInput
    // itself.
    EXPECT_FALSE(mgr->StateDown());
    mgr->SetCanInput(true);
    // The pointer is still held from before the pause, so this is movement and not a new press;
    // that is why starts stays at 1 below.
    engine::Input::QueuePointer(ToScreen({400, 256}), true);
    engine::FrameLoop::RunFrames(1);
    engine::Input::QueuePointer(ToScreen({400, 256}), false);
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0) << "its release is no try";
    EXPECT_EQ(mgr->WrongTryCount(), 0);
    // What it touched does not count for the next stroke: a tap on the second target alone is wrong.
    Tap({400, 256});
    // Had the touch of circle_id1 survived the cut, this tap would have completed the pair.
    // Instead circle_id1 is the one target recorded as missed.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(mgr->WrongTryCount(), 1);
    ASSERT_EQ(mgr->TopWrongColliderNames().size(), 1u);
    EXPECT_EQ(mgr->TopWrongColliderNames()[0].ItemID, 1);
}

TEST_F(GameSceneManagerTest, JudgesAStrokeFromTheDrawingAreasReportsAlone) {
    // Samples handed straight to the event system, with no frame run and engine::Input untouched:
    // the scene, the line and the cursor follow the drawing area's reports, not the global pointer.
    struct Case {
        const char* name;
        std::vector<Vector2> stroke;
        bool solved;
    };
    const Case cases[] = {
        {"through every target", {{60, 256}, {450, 256}}, true},
        {"out and back in", {{60, 256}, {200, 256}, {200, 330}, {200, 256}, {450, 256}}, false},
        {"stopping short", {{60, 256}, {300, 256}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::Reset();
        SetUp();
        completes = starts = ends = wrongs = 0;
        GameSceneManager* mgr = MakeScene(kCorridor, kFive);
        Watch(mgr);
        // The line and cursor are built on cam and area, which SetUp has just replaced, so this
        // has to be repeated for each case.
        const brenlow::game::StrokeFeedback feedback = brenlow::game::BuildStrokeFeedback(nullptr, cam, area);
        InitAndWait(mgr);
        engine::LineRenderer* line = feedback.line->Line.Get();
        ASSERT_NE(line, nullptr);

        // Pressed and held. The line already has two points after the press alone, so the checks
        // after the moves look for more than two.
        Route(c.stroke[0], true, true);
        EXPECT_TRUE(mgr->StateDown());
        EXPECT_EQ(line->PositionCount(), 2);
        EXPECT_TRUE(feedback.cursor->BtnDown());
        for (std::size_t i = 1; i < c.stroke.size(); ++i) {
            const Vector2 a = c.stroke[i - 1], b = c.stroke[i];
            // Forty steps over the longest piece, 60 to 450, are 9.75 units apart. That is well
            // below a target's width of 40, so samples land inside the circles the stroke crosses.
            for (int k = 1; k <= 40; ++k) Route(a + (b - a) * (static_cast<float>(k) / 40), true);
        }
        EXPECT_GT(line->PositionCount(), 2);
        EXPECT_NEAR(feedback.cursor->GetTransform()->Position().x, c.stroke.back().x, 1e-2);
        // The global pointer still has its idle state and position, so the line and the cursor can
        // only have followed the routed samples.
        EXPECT_FALSE(engine::Input::PointerHeld());
        EXPECT_EQ(engine::Input::PointerPosition(), Vector2(0, 0));
        // The release judges the stroke, and it also empties the line and lets the cursor go, as
        // checked below.
        Route(c.stroke.back(), false, false, true);

        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(completes, c.solved ? 1 : 0);
        EXPECT_EQ(mgr->WrongTryCount(), c.solved ? 0 : 1);
        EXPECT_EQ(wrongs, c.solved ? 0 : 1);
        EXPECT_EQ(line->PositionCount(), 0);
        EXPECT_FALSE(feedback.cursor->BtnDown());
    }
}

TEST_F(GameSceneManagerTest, EverySampleOfAFrameCounts) {
    // A whole stroke queued within one frame: each sample is reported, so the targets it passes and a
    // trip out of the region in the middle are all seen, not only where the pointer ends the frame.
    struct Case {
        const char* name;
        std::vector<Vector2> stroke;
        bool solved;
    };
    const Case cases[] = {
        {"through every target", {{60, 256}, {450, 256}}, true},
        {"out and back in", {{60, 256}, {200, 256}, {200, 330}, {200, 256}, {450, 256}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::Reset();
        SetUp();
        completes = starts = ends = wrongs = 0;
        GameSceneManager* mgr = MakeScene(kCorridor, kFive);
        Watch(mgr);
        InitAndWait(mgr);
        // Nothing is processed until the single RunFrames call below. The first case queues 42
        // samples for that frame: the press, 40 moves and the release.
        engine::Input::QueuePointer(ToScreen(c.stroke[0]), true);
        for (std::size_t i = 1; i < c.stroke.size(); ++i) {
            const Vector2 a = c.stroke[i - 1], b = c.stroke[i];
            for (int k = 1; k <= 40; ++k) engine::Input::QueuePointer(ToScreen(a + (b - a) * (static_cast<float>(k) / 40)), true);
        }
        // Both strokes end at (450, 256), inside the region. The trip to y = 330 in the second
        // case can therefore be noticed only from samples in the middle of the queue.
        engine::Input::QueuePointer(ToScreen(c.stroke.back()), false);
        engine::FrameLoop::RunFrames(1);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(completes, c.solved ? 1 : 0);
        EXPECT_EQ(wrongs, c.solved ? 0 : 1);
    }
}

TEST_F(GameSceneManagerTest, AStrokeBelongsToThePointerThatStartedIt) {
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {256, 256}}});
    Watch(mgr);
    InitAndWait(mgr);
    Route({256, 256}, true, true);
    ASSERT_TRUE(mgr->StateDown());
    // Reports of another pointer (a second finger) neither move nor end it.
    engine::PointerEventData other;
    // Route carries no pointer id, so the second pointer's events are handed directly to the
    // drawing area. The position (256, 400) is outside the corridor, so WasOut would turn true if
    // this drag were counted.
    other.pointerId = 1;
    other.position = ToScreen({256, 400});
    area->OnDrag(other);
    area->OnPointerUp(other);
    EXPECT_TRUE(mgr->StateDown());
    EXPECT_FALSE(mgr->WasOut());
    EXPECT_EQ(ends, 0);
    // The pointer that pressed still owns the stroke, and its release completes the scene because
    // the press already touched the only target.
    Route({256, 256}, false, false, true);
    EXPECT_EQ(completes, 1);
}

// A U: two arms joined by a base, with a gap between the arms that lies outside the region.
const engine::PolygonCollider2D::PathList kU = {
    {{40, 40}, {472, 40}, {472, 472}, {372, 472}, {372, 140}, {140, 140}, {140, 472}, {40, 472}}};

// In the U the arms span x 40-140 and 372-472, with the gap between them above y = 140. The jump
// at y = 400 leaves the left arm at x = 140, which gives the exit point (140, 400). The piece from
// (90, 400) to (200, 90) crosses x = 140 at about y = 259 and gets back under y = 140 at about x =
// 182, so it is outside in between although both its ends are inside.
TEST_F(GameSceneManagerTest, JudgesTheWholePieceBetweenTwoReports) {
    // Only the listed points are reported (a fast swipe: one report a frame), so every target and
    // every trip outside lies between reports, never on one.
    struct Case {
        const char* name;
        engine::PolygonCollider2D::PathList region;
        std::vector<quarrow::test::LevelSceneFixture::TargetSpec> targets;
        std::vector<Vector2> reports;
        bool solved;
        std::vector<std::string> touched;  // in the order announced
        bool leftRegion;
        // (0, 0) means the exit point is not compared, as in the solved cases and the clipped
        // corner.
        Vector2 exitPoint;
    };
    const engine::PolygonCollider2D::PathList corridor = {{{40, 226}, {472, 226}, {472, 286}, {40, 286}}};
    const std::vector<Case> cases = {
        {"one piece across five targets", corridor, kFive, {{60, 256}, {450, 256}}, true,
         {"circle_id1", "circle_id2", "circle_id3", "circle_id4", "circle_id5"}, false, {}},
        {"the same piece backwards", corridor, kFive, {{450, 256}, {60, 256}}, true,
         {"circle_id5", "circle_id4", "circle_id3", "circle_id2", "circle_id1"}, false, {}},
        {"a jump from arm to arm over the gap", kU, {{"circle_id1", {90, 400}}, {"circle_id2", {422, 400}}},
         {{90, 400}, {422, 400}}, false, {"circle_id1", "circle_id2"}, true, {140, 400}},
        {"down one arm, along the base, up the other", kU, {{"circle_id1", {90, 400}}, {"circle_id2", {422, 400}}},
         {{90, 400}, {90, 90}, {422, 90}, {422, 400}}, true, {"circle_id1", "circle_id2"}, false, {}},
        {"a piece that clips the inner corner", kU, {{"circle_id1", {90, 400}}, {"circle_id2", {422, 90}}},
         {{90, 400}, {200, 90}, {422, 90}}, false, {"circle_id1", "circle_id2"}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::Reset();
        SetUp();
        completes = starts = ends = wrongs = 0;
        GameSceneManager* mgr = MakeShapedScene(c.region, c.targets);
        Watch(mgr);
        std::vector<std::string> touched, logged;
        mgr->OnTargetTouchedEvent().Add(&touched, [&touched](brenlow::game::GameItem* item) {
            touched.push_back(item->GetGameObject()->Name());
        });
        // Collects the names from the manager's touch messages. rfind with position 0 tests
        // whether the message starts with the head, and the rest is taken as the target's name.
        // The head must match the logged text letter for letter, spelling included, or nothing is
        // collected.
        const auto listener = engine::Log::AddListener([&logged](const std::string& msg, const std::string&, engine::LogType) {
            const std::string head = "[GameSceneManager::CheckDraw] new colider founded on mouse pos: ";
            if (msg.rfind(head, 0) == 0) logged.push_back(msg.substr(head.size()));
        });
        InitAndWait(mgr);
        // One call per listed point, without the intermediate steps of RouteStroke, so that the
        // crossings stay between reports.
        Route(c.reports[0], true, true);
        for (std::size_t i = 1; i < c.reports.size(); ++i) Route(c.reports[i], true);
        Route(c.reports.back(), false, false, true);
        // The listener writes to a vector local to this pass of the loop, so it must be removed
        // before that vector goes out of scope.
        engine::Log::RemoveListener(listener);

        EXPECT_EQ(completes, c.solved ? 1 : 0);
        EXPECT_EQ(wrongs, c.solved ? 0 : 1);
        EXPECT_EQ(touched, c.touched);
        EXPECT_EQ(logged, c.touched) << "one log line a touch, in the same order";
        if (!c.solved) {
            const brenlow::game::WrongTryInfo& w = mgr->LastWrongTry();
            EXPECT_EQ(w.leftRegion, c.leftRegion);
            if (c.exitPoint != Vector2(0, 0)) {
                EXPECT_NEAR(w.exitPoint.x, c.exitPoint.x, 1e-2);
                EXPECT_NEAR(w.exitPoint.y, c.exitPoint.y, 1e-2);
            }
            // These strokes are wrong solely for leaving the region, so such a try must add
            // nothing to the record of misses.
            EXPECT_TRUE(w.missedTargets.empty()) << "every target was touched";
            EXPECT_TRUE(mgr->TopWrongColliderNames().empty()) << "no target was missed";
        }
    }
}

// The exit point is where the stroke crossed the edge, not the sample that was found outside:
// going up from (170, 256) to (170, 330) gives (170, 286). A stroke that starts outside gives its
// press point, and one that never left gives (0, 0).
TEST_F(GameSceneManagerTest, AWrongTryTellsWhereItLeftAndWhatItMissed) {
    struct Case {
        const char* name;
        std::vector<Vector2> stroke;
        bool leftRegion;
        Vector2 exitPoint;
        std::vector<std::string> missed;
    };
    const Case cases[] = {
        {"leaves upwards after two targets", {{60, 256}, {170, 256}, {170, 330}}, true, {170, 286},
         {"circle_id3", "circle_id4", "circle_id5"}},
        {"starts outside", {{256, 300}, {256, 256}, {300, 256}}, true, {256, 300},
         {"circle_id1", "circle_id2", "circle_id4", "circle_id5"}},
        {"stays inside and stops short", {{60, 256}, {300, 256}}, false, {0, 0}, {"circle_id4", "circle_id5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::Reset();
        SetUp();
        GameSceneManager* mgr = MakeScene(kCorridor, kFive);
        std::vector<std::string> missedSeen;
        bool leftSeen = false;
        // Starts at a value no case expects, so the (0, 0) of the stroke that stays inside must
        // really have been written by the listener.
        Vector2 exitSeen{-1, -1};
        // What the wrong-try event's listeners find.
        mgr->OnWrongTryEvent().Add(&missedSeen, [&, mgr] {
            const brenlow::game::WrongTryInfo& w = mgr->LastWrongTry();
            leftSeen = w.leftRegion;
            exitSeen = w.exitPoint;
            for (const auto& t : w.missedTargets) missedSeen.push_back(t->GetGameObject()->Name());
        });
        InitAndWait(mgr);
        EXPECT_TRUE(mgr->LastWrongTry().missedTargets.empty()) << "nothing before the first wrong try";
        // The step of 1000 is longer than any piece here, so only the listed points are reported
        // and the crossing must be worked out between two of them.
        RouteStroke(c.stroke, 1000);
        EXPECT_EQ(leftSeen, c.leftRegion);
        EXPECT_NEAR(exitSeen.x, c.exitPoint.x, 1e-2);
        EXPECT_NEAR(exitSeen.y, c.exitPoint.y, 1e-2);
        EXPECT_EQ(missedSeen, c.missed);
    }
}

TEST_F(GameSceneManagerTest, TheDrawingAreaTakesStrokesOnlyWhileTheSceneDoes) {
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {256, 256}}});
    Watch(mgr);
    const brenlow::game::StrokeFeedback feedback = brenlow::game::BuildStrokeFeedback(nullptr, cam, area);
    engine::LineRenderer* line = feedback.line->Line.Get();
    // Called without the waiting frame, so the next lines run while the set-up is still pending.
    mgr->InitForGame(cam, area);
    EXPECT_FALSE(area->Interactable()) << "off while the scene sets up";
    Route({100, 256}, true, true);
    EXPECT_EQ(line->PositionCount(), 0) << "no line for a stroke nobody judges";
    // Lifts the pointer before the frame that turns input on, so that no held press carries over
    // into the enabled state.
    Route({100, 256}, false, false, true);
    engine::FrameLoop::RunFrames(1);
    ASSERT_TRUE(area->Interactable());

    // Input going off in the middle of a stroke ends the line and the cursor with it.
    Route({100, 256}, true, true);
    Route({150, 256}, true);
    EXPECT_GT(line->PositionCount(), 0);
    EXPECT_TRUE(feedback.cursor->BtnDown());
    mgr->SetCanInput(false);
    // Checked with no frame or pointer report after SetCanInput, so turning input off must itself
    // clear the line and the cursor.
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_FALSE(feedback.cursor->BtnDown());
    Route({150, 256}, false, false, true);
    EXPECT_EQ(ends, 0) << "the cut stroke is never judged";
    mgr->SetCanInput(true);

    // Solved: the picture takes no more strokes, so nothing is drawn or judged under the check mark.
    Tap({256, 256});
    ASSERT_EQ(completes, 1);
    EXPECT_FALSE(area->Interactable());
    Route({60, 256}, true, true);
    Route({300, 256}, true);
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_FALSE(feedback.cursor->BtnDown());
    Route({300, 256}, false, false, true);
    EXPECT_EQ(starts, 2) << "the cut stroke and the tap";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(mgr->WrongTryCount(), 0);
}

TEST_F(GameSceneManagerTest, HintPointsComeOutInIdOrder) {
    // The hints are listed with ids 2, 0, 3, 1, so the expected x values 100, 200, 300, 400 come
    // out only if the list is sorted by id.
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {256, 256}}},
                                      {{2, {300, 250}}, {0, {100, 250}}, {3, {400, 250}}, {1, {200, 250}}});
    InitAndWait(mgr);
    const std::vector<engine::Vector3> expected = {{100, 250, 0}, {200, 250, 0}, {300, 250, 0}, {400, 250, 0}};
    EXPECT_EQ(mgr->HintPointsList(), expected);
    // A second set-up starts the lists over.
    InitAndWait(mgr);
    // If the second set-up appended to the lists, there would be eight points here. The collider
    // count below also shows that the region is not listed among the targets.
    EXPECT_EQ(mgr->HintPointsList(), expected);
    EXPECT_EQ(mgr->CollidersList().size(), 1u);
}

TEST_F(GameSceneManagerTest, FitsTheCameraToTheScene) {
    GameSceneManager* mgr = MakeScene(kCorridor, {});
    mgr->InitForGame(cam, area);
    // The expected values come from the settings helper for a width of 512. The test therefore
    // checks that the manager applies them, not what they are.
    const auto s = vextools::VexTools::GetGameSizeSettingsBySceneWidth(512);
    EXPECT_FLOAT_EQ(cam->orthographicSize, s.CamOrthoSize);
    EXPECT_FLOAT_EQ(cam->rect.width, s.CamRectWidth);
    // The centre of the 512 x 512 scene, at the depth of -10 that the fixture gave the camera.
    EXPECT_EQ(cam->GetTransform()->LocalPosition(), engine::Vector3(256, 256, -10));
    EXPECT_EQ(GameSceneManager::GameCamera.Get(), cam);
    EXPECT_FLOAT_EQ(mgr->CameraOrtoSize(), s.CamOrthoSize);
    EXPECT_EQ(mgr->SceneResolution(), Vector2(512, 512));
    EXPECT_FALSE(mgr->AnimationLayerGO->ActiveSelf());
    EXPECT_TRUE(mgr->GameLayerGO->ActiveSelf());
}

TEST_F(GameSceneManagerTest, TargetsWithoutANumberCountUnderMinusOneWithOneWarning) {
    std::vector<std::string> warnings;
    // Registered before the scene is set up, since that is when the warnings are issued, and kept
    // through the strokes to show that they add none.
    const auto listener = engine::Log::AddListener([&warnings](const std::string& msg, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning) warnings.push_back(msg);
    });
    // "decoy" has no underscore and so no second piece, while "spot_x" has one without a number.
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {100, 256}}, {"decoy", {400, 256}}, {"spot_x", {300, 256}}});
    InitAndWait(mgr);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"decoy\""), std::string::npos);
    EXPECT_NE(warnings[1].find("\"spot_x\""), std::string::npos);
    Stroke({{100, 256}, {150, 256}});
    Stroke({{100, 256}, {150, 256}});
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(warnings.size(), 2u) << "strokes add no further warnings";
    ASSERT_EQ(mgr->TopWrongColliderNames().size(), 1u);
    EXPECT_EQ(mgr->TopWrongColliderNames()[0].ItemID, -1);
    // Both strokes touch only circle_id1 and miss the other two. Those share the id -1, so one
    // entry grows by two per stroke: 2 x 2 = 4.
    EXPECT_EQ(mgr->TopWrongColliderNames()[0].Count, 4) << "both unnamed targets, twice";
    // Here -1 is the id of a real entry. It is also the result when nothing was missed, so the id
    // alone cannot tell the two apart; the list can.
    EXPECT_EQ(mgr->TopWrongColliderID(), -1);
}

TEST_F(GameSceneManagerTest, DestroyingTheSceneLetsGoOfTheDrawingArea) {
    GameSceneManager* mgr = MakeScene(kCorridor, {{"circle_id1", {256, 256}}});
    InitAndWait(mgr);
    EXPECT_EQ(area->OnDownEvent.Count(), 1u);
    EXPECT_EQ(area->OnDragEvent.Count(), 1u);
    EXPECT_EQ(area->OnUpEvent.Count(), 1u);
    mgr->InitForGame(cam, area);
    EXPECT_EQ(area->OnDownEvent.Count(), 1u) << "a repeated set-up does not subscribe twice";
    EXPECT_EQ(area->OnDragEvent.Count(), 1u);
    EXPECT_EQ(area->OnUpEvent.Count(), 1u);
    // The drawing area outlives the scene, so a subscription left behind would call into a manager
    // that no longer exists.
    mgr->DestroyScene();
    engine::FrameLoop::RunFrames(1);
    EXPECT_EQ(engine::GameObject::Find("lvl_test"), nullptr);
    EXPECT_TRUE(area->OnDownEvent.Empty());
    EXPECT_TRUE(area->OnDragEvent.Empty());
    EXPECT_TRUE(area->OnUpEvent.Empty());
}

struct NameCase {
    const char* name;
    // Empty when the name gives no number.
    std::optional<int> id;
};

// The name is split at underscores and the second piece is read: "circle_id12" gives "id12" and
// then 12. The cases show that "id" in either case may precede the number once, that spaces around
// it are ignored, and that a dot ends it. "iidd1", "1 2" and a number too large for int give no
// result, while an empty first piece, as in "_5", does no harm.
TEST(TargetNameRule, ReadsTheNumberFromTheSecondPiece) {
    const NameCase cases[] = {
        {"circle_id12", 12}, {"collider_ID3.old", 3}, {"circle_ id 4 _x", 4}, {"a_7", 7},  {"a_-2", -2},
        {"circle", std::nullopt}, {"circle_", std::nullopt}, {"circle_idx", std::nullopt}, {"circle_iidd1", std::nullopt},
        {"_5", 5}, {"circle_99999999999", std::nullopt}, {"circle_1 2", std::nullopt},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(brenlow::game::TargetNameRule::Parse(c.name), c.id) << c.name;
    }
}

}  // namespace
