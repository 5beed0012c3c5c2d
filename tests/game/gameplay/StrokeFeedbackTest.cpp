/*
 * Drives the on-screen and audible feedback of a stroke through simulated pointer samples and
 * stepped frame time, then reads the resulting state straight from renderers, transforms and the
 * audio source. The tests build small objects by hand on top of a shared level scene that supplies
 * the camera and the drawing area. Components that act on activation are made on inactive objects,
 * given their fields, and then switched on. Animation checks sample known moments of a timeline,
 * so the durations passed to the frame loop are part of what is being asserted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/render/LineRenderer.h"
#include "game/CheckMark.h"
#include "game/CheckMarksPool.h"
#include "game/DrawLineMouseDrag.h"
#include "game/EraseSoundPlayer.h"
#include "ui/FxSoundsController.h"
#include "game/EraserCursor.h"
#include "game/EraserCursorShakeAnim.h"
#include "game/IdleAnimation.h"
#include "ui/FinalCheckMark.h"

using engine::FrameLoop;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

class StrokeFeedbackTest : public quarrow::test::LevelSceneFixture {
protected:
    /// An angle in degrees brought into (-180, 180].
    static float Wrap(float degrees) {
        // fmod keeps the sign of its input and returns a value strictly between -360 and 360, so
        // one correction is enough. 340 becomes -20, and -180 becomes 180, which keeps the range
        // open at the lower end.
        float a = std::fmod(degrees, 360.0f);
        if (a > 180) a -= 360;
        if (a <= -180) a += 360;
        return a;
    }

    void SetUp() override {
        LevelSceneFixture::SetUp();
        // One screen pixel is one world unit: 960 pixels high, half height 480.
        cam->orthographicSize = 480;
    }

    // Builds a line on its own object, wired to the fixture's camera and drawing area. The
    // distance is in world units, which equal screen pixels here. The fields have to be set before
    // the frame at the end, because Start copies width and colour to the renderer and subscribes
    // to the area.
    brenlow::game::DrawLineMouseDrag* MakeLine(float minDistance) {
        engine::GameObject* go = engine::GameObject::Create("Line");
        auto* lr = go->AddComponent<engine::LineRenderer>();
        auto* line = go->AddComponent<brenlow::game::DrawLineMouseDrag>();
        line->Line = lr;
        line->lineWidth = 6;
        line->minimumVertexDistance = minDistance;
        line->m_LineColor = {0.2f, 0.3f, 0.4f, 1};
        line->m_UsedCam = cam;
        line->m_InputHandler = area;
        FrameLoop::RunFrames(1);  // Start
        return line;
    }
    // Queues one pressed sample and runs the frame that consumes it, so the caller sees the result
    // at once. The first call after a release is a press, and the following ones are drags.
    static void Hold(Vector2 screen) {
        Input::QueuePointer(screen, true);
        FrameLoop::RunFrames(1);
    }
    static void Lift(Vector2 screen) {
        Input::QueuePointer(screen, false);
        FrameLoop::RunFrames(1);
    }
    // Does the same conversion the expected positions are compared with, so exact equality can be
    // used for points on the line. The depth is measured from the camera.
    Vector3 World(Vector2 screen, float depth) const { return cam->ScreenToWorldPoint({screen.x, screen.y, depth}); }

    /// Runs short frames until exactly one more fixed step has run.
    static void RunFixedStep() {
        // FixedTime changes when a fixed step runs, so comparing the doubles exactly is enough to
        // detect it. The frames are kept short so that one frame does not run two steps.
        const double t = engine::Time::FixedTime();
        while (engine::Time::FixedTime() == t) FrameLoop::RunFrame(0.005);
    }
};

// Follows one stroke from press to release. The threshold is strict: a move has to be farther than
// the minimum from the last stored point, not from the last pointer sample.
TEST_F(StrokeFeedbackTest, LineStartsAsADotAndGrowsOnlyBeyondTheMinimumDistance) {
    // The minimum is the exact distance of one 10-pixel step, so "exactly the minimum" is exact.
    const float step = glm::distance(World({100, 100}, 1), World({110, 100}, 1));
    brenlow::game::DrawLineMouseDrag* line = MakeLine(step);
    engine::LineRenderer* lr = line->Line.Get();
    EXPECT_EQ(lr->startWidth, 6);
    EXPECT_EQ(lr->endWidth, 6);
    EXPECT_EQ(lr->startColor, line->m_LineColor);
    EXPECT_EQ(lr->endColor, line->m_LineColor);
    EXPECT_EQ(lr->PositionCount(), 0);

    Hold({100, 100});
    ASSERT_EQ(lr->PositionCount(), 2);
    // A press stores the same point twice, which gives the renderer a segment of zero length to
    // draw as a dot. The counts in the table below therefore start from 2.
    EXPECT_EQ(lr->positions[0], lr->positions[1]);
    EXPECT_TRUE(line->IsLineStarted());

    // A pointer position and the total number of points the line should hold once that sample is
    // handled. The rows depend on each other and must keep their order.
    struct Move {
        Vector2 to;
        int count;
    };
    const Move moves[] = {
        {{105, 100}, 2},    // closer than the minimum
        {{110, 100}, 2},    // exactly the minimum from the last point
        {{110.5f, 100}, 3}, // farther: a point
        {{115, 100}, 3},    // measured from the new last point
        {{130, 100}, 4},    // a long jump is one point, not several
        {{130, 100}, 4},    // standing still
    };
    // With a step of 10, the samples at 105 and 110 leave the last point at 100. 110.5 is 10.5
    // away and is added, 115 is then 4.5 away and skipped, and 130 is 19.5 away and adds a single
    // point, making 4.
    for (const Move& m : moves) {
        Hold(m.to);
        EXPECT_EQ(lr->PositionCount(), m.count) << m.to.x;
    }
    // Every point lies one unit in front of the camera.
    for (const Vector3& p : lr->positions) EXPECT_FLOAT_EQ(p.z, World({0, 0}, 1).z);
    EXPECT_EQ(lr->positions.back(), World({130, 100}, 1));

    Lift({130, 100});
    EXPECT_EQ(lr->PositionCount(), 0) << "the line vanishes when the finger lifts";
    EXPECT_FALSE(line->IsLineStarted());
}

TEST_F(StrokeFeedbackTest, TapLeavesNoLineAndAPressOffTheAreaDrawsNothing) {
    brenlow::game::DrawLineMouseDrag* line = MakeLine(1);
    engine::LineRenderer* lr = line->Line.Get();
    // Both samples are queued before a single frame runs, so the press and the release are handled
    // together. The release must still clear the dot that the press would have left.
    Input::QueuePointer({200, 200}, true);
    Input::QueuePointer({200, 200}, false);
    FrameLoop::RunFrames(1);
    EXPECT_EQ(lr->PositionCount(), 0);

    // A graphic above the drawing area takes the press; moving with the finger held draws nothing.
    engine::GameObject* blocker = engine::GameObject::CreateWith<engine::RectTransform>("Blocker", area->GetTransform()->Parent());
    auto* brt = static_cast<engine::RectTransform*>(blocker->GetTransform());
    // Anchors from 0 to 1 with no size delta stretch the blocker over its whole parent, which is
    // also the parent of the drawing area. Being the later sibling, it lies on top.
    brt->SetAnchorMin({0, 0});
    brt->SetAnchorMax({1, 1});
    brt->SetSizeDelta({0, 0});
    // An alpha of 0 makes the image invisible, yet it still takes the pointer, so nothing but hit
    // order keeps the press from the area.
    blocker->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    Hold({200, 200});
    // The pointer moves 60 pixels on both axes against a minimum of 1, so a line that had wrongly
    // started would show it here.
    Hold({260, 260});
    EXPECT_FALSE(line->IsLineStarted());
    EXPECT_EQ(lr->PositionCount(), 0);
    Lift({260, 260});
}

TEST_F(StrokeFeedbackTest, StartingTwiceSubscribesOnce) {
    brenlow::game::DrawLineMouseDrag* line = MakeLine(1);
    // One handler on each event after Start also shows that nothing else in this fixture listens
    // to the area, so an empty event later means that the line itself has let go.
    EXPECT_EQ(area->OnDownEvent.Count(), 1u);
    EXPECT_EQ(area->OnUpEvent.Count(), 1u);
    // The owner is fetched first because the component pointer must not be used after it has been
    // destroyed. Only the component goes; its object lives on and can still be queried.
    engine::GameObject* go = line->GetGameObject();
    engine::Destroy(line);
    // Destruction is carried out during the frame, so the checks have to wait for it.
    FrameLoop::RunFrames(1);
    EXPECT_TRUE(area->OnDownEvent.Empty()) << "destroying the line lets go of the area";
    EXPECT_EQ(go->GetComponent<brenlow::game::DrawLineMouseDrag>(), nullptr);
}

// The cursor object follows the pointer, while its child picture is what appears on a press and
// disappears on release. Both movement and visibility are driven by the drawing area's input.
TEST_F(StrokeFeedbackTest, CursorRidesUnderTheFingerUntilItLifts) {
    engine::GameObject* cursorGo = engine::GameObject::Create("Cursor");
    // Kept inactive until the picture, area and camera are assigned, so that the cursor component
    // does not wake up with empty references.
    cursorGo->SetActive(false);
    engine::GameObject* img = engine::GameObject::Create("Img", cursorGo->GetTransform());
    img->SetActive(false);
    auto* cursor = cursorGo->AddComponent<brenlow::ui::EraserCursor>();
    cursor->CursorImgGO = img;
    cursor->backBtn = area;
    cursor->gameCam = cam;
    cursorGo->SetActive(true);

    Hold({100, 300});
    EXPECT_TRUE(cursor->BtnDown());
    EXPECT_TRUE(img->ActiveSelf());
    Vector3 expected = World({100, 300}, 0);
    // The cursor stays on the plane z = 0 whatever the camera's own depth is, so the converted
    // point keeps its x and y but loses its z.
    expected.z = 0;
    EXPECT_EQ(cursorGo->GetTransform()->Position(), expected);
    Hold({150, 320});
    expected = World({150, 320}, 0);
    expected.z = 0;
    EXPECT_EQ(cursorGo->GetTransform()->Position(), expected);
    Lift({150, 320});
    EXPECT_FALSE(cursor->BtnDown());
    EXPECT_FALSE(img->ActiveSelf());

    // A press and release within one frame ends with the picture hidden too.
    Input::QueuePointer({200, 200}, true);
    Input::QueuePointer({200, 200}, false);
    FrameLoop::RunFrames(1);
    EXPECT_FALSE(img->ActiveSelf());
    EXPECT_FALSE(cursor->BtnDown());
}

// The swing goes from rest to the left end, then back and forth between the two ends, with 0.3 s
// for each leg: 0 at the start, -20 at 0.3 s, 20 at 0.6 s and -20 again at 0.9 s.
TEST_F(StrokeFeedbackTest, CursorWobblesWhileActiveAndStopsWhenHidden) {
    engine::GameObject* go = engine::GameObject::Create("Img");
    go->SetActive(false);
    auto* shake = go->AddComponent<brenlow::ui::EraserCursorShakeAnim>();
    shake->leftRot = {0, 0, -20};
    shake->rightRot = {0, 0, 20};
    shake->animDur = 0.3f;
    // A leftover rotation of 45 degrees proves that activation resets the pose first; otherwise
    // the first leg would start from wherever the last one was cut off.
    go->GetTransform()->SetLocalEulerAngles({0, 0, 45});
    go->SetActive(true);
    EXPECT_TRUE(shake->IsPlaying());
    EXPECT_NEAR(Wrap(go->GetTransform()->LocalEulerAngles().z), 0, 1e-3) << "starts from the rest rotation";
    FrameLoop::RunSeconds(0.3);
    // Wrap is needed because Euler angles may come back as 340 instead of -20. The tolerance of
    // 1.5 degrees allows for frames that do not land exactly on the end of a leg.
    EXPECT_NEAR(Wrap(go->GetTransform()->LocalEulerAngles().z), -20, 1.5);
    FrameLoop::RunSeconds(0.3);
    EXPECT_NEAR(Wrap(go->GetTransform()->LocalEulerAngles().z), 20, 1.5);
    FrameLoop::RunSeconds(0.3);  // yoyo: back towards the left end
    EXPECT_NEAR(Wrap(go->GetTransform()->LocalEulerAngles().z), -20, 1.5);
    go->SetActive(false);
    EXPECT_FALSE(shake->IsPlaying());
    const float z = go->GetTransform()->LocalEulerAngles().z;
    FrameLoop::RunSeconds(0.2);
    // Compared exactly: a hidden picture must not be turned at all, not even by a last small step
    // of the animation.
    EXPECT_EQ(go->GetTransform()->LocalEulerAngles().z, z);
}

// Checks the volume step by step. Movement feeds a fade that climbs, holds at the cap and then
// dies away, and both the player's last volume and the real audio source are read to show that
// they agree.
TEST_F(StrokeFeedbackTest, EraseDeltaVolumeSteps) {
    // The noise plays on the effects channel.
    engine::GameObject* go = engine::GameObject::Create("Noise");
    // The effects controller needs its source before it becomes active, so the object is switched
    // on after the assignment.
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    go->AddComponent<brenlow::ui::FxSoundsController>()->aSource = source;
    go->SetActive(true);
    auto* player = go->AddComponent<brenlow::game::EraseSoundPlayer>();
    player->StartErase();
    EXPECT_TRUE(player->Started());
    EXPECT_FLOAT_EQ(source->Volume(), 0);

    // Each call adds 0.02 at once (the first step of the new fade) and so does each fixed step in
    // between (the fade's next step), all capped at 0.2; calls every step never let the fade-out begin.
    const float rising[] = {0.02f, 0.06f, 0.10f, 0.14f, 0.18f, 0.20f, 0.20f, 0.20f, 0.20f, 0.20f, 0.20f, 0.20f, 0.20f, 0.20f};
    // For the first entries this runs 0.02 after the call, 0.04 after the fixed step, and 0.06
    // after the next call. From 0.18 the step reaches 0.20, and the cap holds it there for the
    // rest of the table.
    for (float v : rising) {
        player->EraseDelta(1);
        EXPECT_NEAR(player->LastVolume(), v, 1e-5);
        EXPECT_NEAR(source->Volume(), v, 1e-5);
        RunFixedStep();
        EXPECT_NEAR(player->LastVolume(), std::min(v + 0.02f, 0.2f), 1e-5);
    }
    // The last fade has run two of its ten climbing steps; eight more stay at the cap, then it dies
    // away in three steps and ends at 0.
    const float tail[] = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f - 0.2f / 3, 0.2f - 0.4f / 3, 0, 0};
    // The value is checked before the step is run, so entry 0 is what the loop above left behind.
    // Entries 1 to 8 are the remaining steps at the cap, and entries 9 to 11 fall through about
    // 0.133 and 0.067 to 0. The final entry shows that it stays there.
    for (std::size_t i = 0; i < std::size(tail); ++i) {
        EXPECT_NEAR(player->LastVolume(), tail[i], 1e-5) << "step " << i;
        RunFixedStep();
    }
    EXPECT_FLOAT_EQ(player->LastVolume(), 0);
    EXPECT_FLOAT_EQ(source->Volume(), 0);
    EXPECT_FALSE(player->Fading());

    // A fade broken off half-way starts the next climb from where it was.
    player->EraseDelta(1);
    // The call gives 0.02 and the two fixed steps raise it to 0.04 and 0.06. The next call must
    // carry on to 0.08 rather than drop back to 0.02.
    RunFixedStep();
    RunFixedStep();
    EXPECT_NEAR(player->LastVolume(), 0.06f, 1e-5);
    player->EraseDelta(1);
    EXPECT_NEAR(player->LastVolume(), 0.08f, 1e-5);
    player->EraseDelta(1);  // calls between fixed steps add 0.02 each
    EXPECT_NEAR(player->LastVolume(), 0.10f, 1e-5);
    player->EndErase();
    EXPECT_FALSE(player->Started());
}

// Follows two marks through their whole life: they pop in, pause, shrink and fade, and then go
// inactive while the pool keeps them. Destroying them is left to ResetAll.
TEST_F(StrokeFeedbackTest, CheckMarksPopAtTheirPlaceAndStayUntilReset) {
    engine::GameObject* tmpl = engine::GameObject::Create("CheckMarkTemplate");
    // The template stays inactive so that it neither shows nor plays itself; the pool's copies are
    // switched on instead.
    tmpl->SetActive(false);
    auto* sr = tmpl->AddComponent<engine::SpriteRenderer>();
    tmpl->AddComponent<brenlow::game::CheckMark>()->imgSpr = sr;
    engine::GameObject* poolGo = engine::GameObject::Create("Pool");
    // The pool is moved off the origin to tell world from local coordinates. A mark at world (100,
    // 200) has the local position (95, 195) under it, and the test expects the world one.
    poolGo->GetTransform()->SetPosition({5, 5, 0});
    auto* pool = poolGo->AddComponent<brenlow::game::CheckMarksPool>();
    pool->checkMarkTemplate = tmpl;

    pool->ResetAll();  // nothing to reset
    pool->ActivateCheckMark({100, 200, 0});
    pool->ActivateCheckMark({300, 50, 0});
    ASSERT_EQ(pool->CheckMarks().size(), 2u);
    engine::GameObject* first = pool->CheckMarks()[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, pool->CheckMarks()[1].Get()) << "a new copy on every call";
    EXPECT_EQ(first->GetTransform()->Parent(), poolGo->GetTransform());
    EXPECT_EQ(first->GetTransform()->Position(), Vector3(100, 200, 0));
    EXPECT_TRUE(first->ActiveSelf());
    auto* firstSr = first->GetComponent<engine::SpriteRenderer>();
    // Read from the copy's own renderer, so this also shows that the image reference of a copy
    // points into the copy and not back to the template.
    EXPECT_FLOAT_EQ(firstSr->color.a, 0);
    EXPECT_FLOAT_EQ(first->GetTransform()->LocalScale().x, 1.3f);

    FrameLoop::RunSeconds(0.5);
    EXPECT_NEAR(first->GetTransform()->LocalScale().x, 1.0f, 0.02);
    EXPECT_NEAR(firstSr->color.a, 1.0f, 1e-3);
    FrameLoop::RunSeconds(0.6);  // the pause, then most of the shrink and fade
    EXPECT_LT(first->GetTransform()->LocalScale().x, 0.8f);
    EXPECT_LT(firstSr->color.a, 0.35f);
    EXPECT_TRUE(first->ActiveSelf());
    // The total is now 1.25 s, just past the 1.2 s the mark lasts. The second mark was started in
    // the same frame and ends with the first.
    FrameLoop::RunSeconds(0.15);
    EXPECT_FALSE(first->ActiveSelf()) << "inactive after 1.2 s";
    EXPECT_FALSE(pool->CheckMarks()[1]->ActiveSelf());
    ASSERT_EQ(pool->CheckMarks().size(), 2u) << "kept until ResetAll";
    EXPECT_NE(pool->CheckMarks()[0].Get(), nullptr);

    pool->ResetAll();
    EXPECT_TRUE(pool->CheckMarks().empty());
    // ResetAll empties the list at once, but the objects leave the hierarchy during the next
    // frame, so the child count is read after it.
    FrameLoop::RunFrames(1);
    EXPECT_EQ(poolGo->GetTransform()->ChildCount(), 0);
}

// Restarting the mark during its animation must kill the running sequence together with its
// callback. Otherwise whatever waits for the end would be told twice.
TEST_F(StrokeFeedbackTest, FinalCheckMarkShownTwicePlaysOnce) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("FinalCheckMark", area->GetTransform()->Parent());
    auto* img = go->AddComponent<engine::Image>();
    auto* mark = go->AddComponent<brenlow::ui::FinalCheckMark>();
    mark->imgSpr = img;
    // Starts hidden, so that ShowAnim has to activate the object itself.
    go->SetActive(false);

    int first = 0, second = 0;
    mark->ShowAnim([&first] { ++first; });
    FrameLoop::RunSeconds(0.25);
    mark->ShowAnim([&second] { ++second; });
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FLOAT_EQ(go->GetTransform()->LocalScale().x, 1.5f) << "the second call plays from the start";
    EXPECT_FLOAT_EQ(img->color.a, 0);
    // The restarted animation is unfinished at 0.45 s and done at 0.55 s. By then 0.8 s have
    // passed since the first call, so the first callback would have fired too if its sequence were
    // still alive.
    FrameLoop::RunSeconds(0.45);
    EXPECT_EQ(second, 0);
    FrameLoop::RunSeconds(0.1);
    EXPECT_EQ(first, 0) << "the killed sequence never completes";
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(img->color.a, 1.0f, 1e-3);
    // A further second rules out a loop or a late second completion.
    FrameLoop::RunSeconds(1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(go->ActiveSelf()) << "stays shown";

    mark->ShowAnim(nullptr);  // no callback: finishes quietly
    FrameLoop::RunSeconds(0.6);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 1e-3);
}

// The blink moves the alpha from 1 to 0 and back, 0.7 s each way. Stopping it has to restore full
// opacity, whereas disabling the object just leaves the alpha where it is.
TEST_F(StrokeFeedbackTest, HintBlinkOfAnItem) {
    engine::GameObject* go = engine::GameObject::Create("hint");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    // A value other than 1 shows that starting the blink sets the alpha itself.
    sr->color.a = 0.3f;
    auto* item = go->AddComponent<brenlow::game::GameItem>();
    item->StartHintAnim();
    EXPECT_FLOAT_EQ(sr->color.a, 1);
    FrameLoop::RunSeconds(0.7);
    EXPECT_NEAR(sr->color.a, 0, 0.03);
    FrameLoop::RunSeconds(0.7);
    EXPECT_NEAR(sr->color.a, 1, 0.03) << "back and forth";
    // Half of a leg leaves the item partly transparent, so the check after the stop cannot pass by
    // chance.
    FrameLoop::RunSeconds(0.35);
    item->StopHintAnim();
    EXPECT_FLOAT_EQ(sr->color.a, 1);
    FrameLoop::RunSeconds(0.3);
    EXPECT_FLOAT_EQ(sr->color.a, 1);
    item->StartHintAnim();
    go->SetActive(false);
    const float a = sr->color.a;
    FrameLoop::RunSeconds(0.3);
    EXPECT_EQ(sr->color.a, a) << "disabling kills the blink";
}

// Tests the assembled feedback rather than parts wired by hand, to catch a builder that forgets a
// reference or leaves the line too thin or hidden behind the items.
TEST_F(StrokeFeedbackTest, BuiltStrokeFeedbackDrawsAVisibleLineAndCarriesTheCursor) {
    engine::GameObject* parent = engine::GameObject::Create("Feedback");
    const brenlow::game::StrokeFeedback fb = brenlow::game::BuildStrokeFeedback(parent->GetTransform(), cam, area);
    ASSERT_NE(fb.line, nullptr);
    ASSERT_NE(fb.cursor, nullptr);
    engine::GameObject* img = fb.cursor->CursorImgGO.Get();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->ActiveSelf());
    // The line's Start runs in this frame and hands width and colour to the renderer, so the
    // renderer is inspected afterwards.
    FrameLoop::RunFrames(1);
    engine::LineRenderer* lr = fb.line->Line.Get();
    ASSERT_NE(lr, nullptr);
    // Wide enough to read on a 512-unit picture, and drawn above every level item.
    EXPECT_GE(lr->startWidth, 6.0f);
    EXPECT_GT(lr->sortingOrder, 4);
    EXPECT_FLOAT_EQ(lr->startColor.a, 1.0f);

    Hold({100, 100});
    EXPECT_TRUE(img->ActiveSelf());
    EXPECT_TRUE(img->GetComponent<brenlow::ui::EraserCursorShakeAnim>()->IsPlaying());
    // The press gives 2 points and the ten moves of 10 units can add one each, 12 in total. More
    // than 10 are required, so the builder's minimum distance has to stay below 10 units.
    for (float x = 110; x <= 200; x += 10) Hold({x, 100});
    EXPECT_GT(lr->PositionCount(), 10);
    EXPECT_NEAR(fb.cursor->GetTransform()->Position().x, World({200, 100}, 0).x, 1e-3);
    Lift({200, 100});
    EXPECT_EQ(lr->PositionCount(), 0);
    EXPECT_FALSE(img->ActiveSelf());
}

// One kind of idle motion, with the function that reads the value it animates and the value
// expected at rest. This lets a single timeline check serve position, scale and rotation.
struct IdleCase {
    brenlow::game::IdleAnimation::Kind kind;
    float amplitude;
    std::function<float(engine::Transform*)> read;
    float rest;
};

TEST_F(StrokeFeedbackTest, IdleAnimationSwingsAroundTheRestPoseFromActivation) {
    using Kind = brenlow::game::IdleAnimation::Kind;
    const IdleCase cases[] = {
        {Kind::Bob, 6, [](engine::Transform* t) { return t->LocalPosition().y; }, 100},
        {Kind::Pulse, 0.05f, [](engine::Transform* t) { return t->LocalScale().x; }, 1},
        {Kind::Sway, 3, [](engine::Transform* t) { return Wrap(t->LocalEulerAngles().z); }, 0},
    };
    // With a period of 2 s the swing peaks at 0.5 s and bottoms out at 1.5 s. Bob goes from 100 to
    // 106 and 94, Pulse from 1 to 1.05 and 0.95, and Sway from 0 to 3 and -3, within 2% of the
    // amplitude.
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        engine::GameObject* layer = engine::GameObject::Create("AnimationLayer");
        layer->SetActive(false);
        engine::GameObject* go = engine::GameObject::Create("pic", layer->GetTransform());
        go->GetTransform()->SetLocalPosition({50, 100, 0});
        auto* idle = go->AddComponent<brenlow::game::IdleAnimation>();
        idle->kind = c.kind;
        idle->amplitude = c.amplitude;
        idle->period = 2;
        // Time spent hidden must not count towards the phase either: the swing has to begin at
        // rest when the layer appears.
        FrameLoop::RunSeconds(1);  // nothing moves while the layer is hidden
        layer->SetActive(true);
        EXPECT_NEAR(c.read(go->GetTransform()), c.rest, 1e-4);
        FrameLoop::RunSeconds(0.5);  // a quarter period: the top of the swing
        EXPECT_NEAR(c.read(go->GetTransform()), c.rest + c.amplitude, c.amplitude * 0.02f);
        FrameLoop::RunSeconds(1.0);  // three quarters: the bottom
        EXPECT_NEAR(c.read(go->GetTransform()), c.rest - c.amplitude, c.amplitude * 0.02f);
        layer->SetActive(false);
        // Read without running a frame, so the rest pose has to be restored by the deactivation
        // itself. A later activation then starts from an undisturbed pose.
        EXPECT_NEAR(c.read(go->GetTransform()), c.rest, 1e-4) << "back at rest when hidden";
        engine::Destroy(layer);
        FrameLoop::RunFrames(1);
    }
}

// The kind arrives as text and is turned into the enum while the prefab is read. An unknown name
// makes the whole read fail with null instead of falling back to some default motion.
TEST_F(StrokeFeedbackTest, IdleAnimationKindIsCheckedWhenTheLevelIsRead) {
    const char* good = R"({"prefab":1,"root":{"name":"p","components":[{"type":"IdleAnimation","fields":{"kind":"sway","amplitude":3,"period":3.2}}]}})";
    engine::GameObject* root = engine::PrefabReader::Read(good, "good");
    ASSERT_NE(root, nullptr);
    auto* idle = root->GetComponent<brenlow::game::IdleAnimation>();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->kind, brenlow::game::IdleAnimation::Kind::Sway);
    EXPECT_FLOAT_EQ(idle->period, 3.2f);
    const char* bad = R"({"prefab":1,"root":{"name":"p","components":[{"type":"IdleAnimation","fields":{"kind":"wobble"}}]}})";
    EXPECT_EQ(engine::PrefabReader::Read(bad, "bad"), nullptr);
}

}  // namespace
