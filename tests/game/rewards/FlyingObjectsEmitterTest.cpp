// Flying reward objects: the curve's control point, curved flights of existing objects, bursts of new
// copies, the straight star and the hint bulbs that fly into the hint button.
#include "game/FlyingObjectsEmitter.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/FlyingObject.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/BoosterHintBtn.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/UILayout.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::FlyingObject;
using brenlow::FlyingObjectsEmitter;
using brenlow::ThrowObjectType;
using engine::Vector2;
using engine::Vector3;

// Each test gets a freshly built main canvas and works with the emitter found in it. The emitter's
// transform doubles as the record of what was thrown: copies become its children beside a
// permanent "Templates" child, so the helpers below read the result from the child list instead of
// asking the emitter.
class FlyingObjectsEmitterTest : public quarrow::test::ScreensFixture {
protected:
    // Component registration comes before the canvas is built. A failed ASSERT here makes the test
    // framework skip the test body, so tests can use emitter without a null check; the second one
    // makes sure that the global instance is the one from this canvas and not a leftover.
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::RegisterUIComponents();
        brenlow::ui::RegisterUIScreenComponents();
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        emitter = FlyingObjectsEmitter::instance();
        ASSERT_NE(emitter, nullptr);
        ASSERT_EQ(emitter, parts.Get<FlyingObjectsEmitter>());
    }
    // The active copies flying under the emitter.
    int ActiveCopies() const {
        int n = 0;
        engine::Transform* t = emitter->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            engine::GameObject* go = t->GetChild(i)->GetGameObject();
            // The bool adds 0 or 1. Copies already marked for destruction can still be in the
            // child list until a frame has run, so they are left out.
            n += go->Name() != "Templates" && go->ActiveSelf() && !go->IsPendingDestroy();
        }
        return n;
    }
    // The one subtracted is "Templates". Sleeping copies and those awaiting destruction count
    // here, unlike in ActiveCopies(), and so does anything made by Thing().
    int Copies() const { return emitter->GetTransform()->ChildCount() - 1; }
    engine::GameObject* Thing(Vector2 at) {
        engine::GameObject* go = brenlow::ui::UILayout::Centered(emitter->GetTransform(), "Thing", {0, 0}, {50, 50});
        // The layout helper places the object relative to its parent; this overrides that with a
        // world position, the space in which throws are given.
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        return go;
    }

    brenlow::ui::MainCanvasParts parts;
    // Belongs to the canvas, not to the fixture, and dangles once its object is destroyed.
    FlyingObjectsEmitter* emitter = nullptr;
};

// The two candidates: the midpoint M plus (start − M) turned by ±116.62°.
Vector2 Candidate(Vector2 p, Vector2 e, float sign) {
    const Vector2 m = (p + e) * 0.5f, v = p - m;
    // Cosine and sine of 116.62°; sign only flips the sine, which mirrors the point across the
    // flight line. For (100,100) to (100,500), M is (100,300) and v is (0,−200), so A is about
    // (278.8, 389.6) and B about (−78.8, 389.6).
    const float c = -0.44807363f, s = 0.89399666f * sign;
    return m + Vector2{v.x * c - v.y * s, v.x * s + v.y * c};
}

TEST_F(FlyingObjectsEmitterTest, TheCurveBendsByTheFlightsDirectionUnlessThatSideIsOutOfView) {
    struct Case {
        const char* name;
        Vector2 p, e;
        bool revert;
        bool aInView, bInView;
        float wantSign;  // +1: A, −1: B
    };
    // With both sides in view, a flight going right or straight up takes A and one going left
    // takes B, and revert swaps them. The preferred side is given up when out of view; in the last
    // row both are out of view and A is still taken, so the fallback is not vetoed.
    const Case cases[] = {
        {"straight up", {100, 100}, {100, 500}, false, true, true, +1},
        {"straight up, A out of view", {100, 100}, {100, 500}, false, false, true, -1},
        {"up and right", {100, 100}, {400, 500}, false, true, true, +1},
        {"up and right, reverted", {100, 100}, {400, 500}, true, true, true, -1},
        {"down and right", {100, 500}, {400, 100}, false, true, true, +1},
        {"up and left", {400, 100}, {100, 500}, false, true, true, -1},
        {"up and left, reverted", {400, 100}, {100, 500}, true, true, true, +1},
        {"down and left", {400, 500}, {100, 100}, false, true, true, -1},
        {"down and left, B out of view: A unchecked", {400, 500}, {100, 100}, false, false, false, +1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Vector2 a = Candidate(k.p, k.e, +1), b = Candidate(k.p, k.e, -1);
        // Answers from the table row and fails the test if the curve code asks about a point other
        // than the two candidates.
        auto inView = [&](Vector3 q) {
            if (glm::distance(Vector2(q), a) < 1e-3f) return k.aInView;
            if (glm::distance(Vector2(q), b) < 1e-3f) return k.bInView;
            ADD_FAILURE() << "asked about a point that is neither candidate";
            return true;
        };
        const std::vector<Vector3> path = FlyingObject::CurvePath({k.p, 3}, {k.e, 7}, 1, k.revert, inView);
        ASSERT_EQ(path.size(), 2u);
        const Vector2 m = (k.p + k.e) * 0.5f;
        const Vector2 c = k.wantSign > 0 ? a : b;
        // The control point lies halfway from M to the chosen candidate, not on it: straight up
        // with A gives about (189.4, 344.8).
        EXPECT_NEAR(path[0].x, (m.x + c.x) / 2, 1e-3f);
        EXPECT_NEAR(path[0].y, (m.y + c.y) / 2, 1e-3f);
        EXPECT_FLOAT_EQ(path[0].z, 3) << "the start's z";
        EXPECT_EQ(path[1], Vector3(k.e, 7));
    }
}

TEST_F(FlyingObjectsEmitterTest, ACurvedThrowLandsTheObjectWhereItStaysWithoutItsFlight) {
    engine::GameObject* go = Thing({100, 100});
    int landed = 0;
    emitter->ThrowGO(go, {400, 700, 0}, 0.5f, 1.0f, engine::Ease::Linear, 1.0f, true, false, [&] { ++landed; });
    ASSERT_NE(go->GetComponent<FlyingObject>(), nullptr);
    Play(0.5);
    const Vector3 mid = go->GetTransform()->Position();
    const Vector2 straight = (Vector2{100, 100} + Vector2{400, 700}) * 0.5f;
    // With linear easing a straight flight would be at (250, 400) at half time, so the distance
    // from there measures the bend.
    EXPECT_GT(glm::distance(Vector2(mid), straight), 20.0f) << "it flies a curve, not the straight line";
    EXPECT_EQ(landed, 0);
    Play(0.55);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(go->GetTransform()->Position().x, 400, 0.01f);
    EXPECT_NEAR(go->GetTransform()->Position().y, 700, 0.01f);
    EXPECT_NEAR(go->GetTransform()->LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(std::fmod(go->GetTransform()->LocalEulerAngles().z + 360.0f, 360.0f), 0, 0.1f) << "two full turns";
    // The flight component goes away only when a frame runs after landing; the thrown object
    // itself has to survive, as it belongs to the caller.
    Frame();
    EXPECT_EQ(go->GetComponent<FlyingObject>(), nullptr) << "the flight is gone";
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(go->IsPendingDestroy());
}

// A second throw of an object still flying replaces the first: one flight, to the second target, and
// only its callback runs.
TEST_F(FlyingObjectsEmitterTest, ASecondThrowOfAFlyingObjectReplacesTheFirst) {
    engine::GameObject* go = Thing({100, 100});
    int first = 0, second = 0;
    emitter->ThrowGO(go, {400, 700, 0}, 1, 1.0f, engine::Ease::Linear, [&] { ++first; });
    Play(0.4);
    emitter->ThrowGO(go, {50, 800, 0}, 1, 0.5f, engine::Ease::Linear, [&] { ++second; });
    // Checked with no frame in between: the old flight must be gone as soon as the second throw
    // returns.
    EXPECT_EQ(go->GetComponents<FlyingObject>().size(), 1u);
    // Long enough for both: the second flight needs 0.5 s, and the first would have ended 0.6 s
    // from here, so a callback left over from it would show.
    Play(1.2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(go->GetTransform()->Position().x, 50, 0.01f);
    EXPECT_NEAR(go->GetTransform()->Position().y, 800, 0.01f);
}

TEST_F(FlyingObjectsEmitterTest, ABurstThrowsAtMostFiveCopiesOneAfterAnotherAndClearsThemAway) {
    struct Case {
        int amount;
        bool unlimited;
        int thrown;
    };
    for (const Case k : {Case{8, false, 5}, Case{8, true, 8}, Case{3, false, 3}}) {
        SCOPED_TRACE(k.amount);
        int started = 0, ended = 0, done = 0;
        // The started and ended callbacks run once per copy, the done callback once per burst.
        emitter->Throw(k.amount, ThrowObjectType::MoneyGold, {270, 200}, {100, 800}, 0.6f, engine::Ease::OutSine,
                       [&] { ++done; }, nullptr, 1, -1, [&] { ++ended; }, [&] { ++started; }, k.unlimited);
        // All copies are created up front and woken in turn, so the cap of five shows before any
        // time passes.
        EXPECT_EQ(Copies(), k.thrown);
        EXPECT_EQ(ActiveCopies(), 0) << "asleep until each one's turn";
        Frame();
        EXPECT_EQ(ActiveCopies(), 1);
        EXPECT_EQ(started, 1);
        Play(0.1);
        EXPECT_EQ(ActiveCopies(), 2) << "the next one follows 0.1 s later";
        // Two copies are in the air yet this stays 1, so it does not count copies.
        EXPECT_EQ(emitter->Flying(), 1);
        // The last of five copies starts at 0.4 s and lands at 1.0 s; with the 0.1 s already
        // played this reaches 1.2 s.
        Play(0.6 + 0.1 * k.thrown);
        EXPECT_EQ(started, k.thrown);
        EXPECT_EQ(ended, k.thrown);
        EXPECT_EQ(done, 1);
        Frame();
        EXPECT_EQ(Copies(), 0) << "every copy destroyed";
        EXPECT_EQ(emitter->Flying(), 0);
    }
}

TEST_F(FlyingObjectsEmitterTest, ABurstOfAGivenObjectThrowsCopiesOfItScaledAndDestroysItAtOnce) {
    engine::GameObject* given = brenlow::ui::UILayout::Centered(parts.root->GetTransform(), "Given", {0, 0}, {40, 40});
    given->AddComponent<engine::Image>();
    // A weak handle that reads as null after destruction, when the raw pointer may no longer be
    // used.
    engine::Ref<engine::GameObject> ref(given);
    // The given object wins over the Star type, as the copies' name shows. It sits under the
    // canvas root, so Copies() sees only its two copies.
    emitter->Throw(2, ThrowObjectType::Star, {100, 100}, {400, 400}, 0.5f, engine::Ease::Linear, nullptr, given, 0.5f, 2.0f);
    Frame();
    EXPECT_FALSE(ref.Get()) << "the given object goes at once";
    ASSERT_EQ(Copies(), 2);
    // Child 0 is "Templates", so the first copy is child 1.
    engine::GameObject* copy = emitter->GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_EQ(copy->Name(), "Given");
    EXPECT_NE(copy->GetComponent<engine::Image>(), nullptr);
    Play(0.2);
    EXPECT_LT(copy->GetTransform()->LocalScale().x, 1.3f * 0.5f + 0.1f) << "scaled in towards 1.3 × the start scale";
    EXPECT_GT(copy->GetTransform()->LocalScale().x, 1.3f * 0.5f);
    Play(0.55);
    EXPECT_NEAR(copy->GetTransform()->LocalScale().x, 1.3f * 2.0f, 0.02f) << "and to 1.3 × the final scale on the way";
}

TEST_F(FlyingObjectsEmitterTest, TheStraightStarEasesInAlongTheLineAndIsGoneAfterItsCallback) {
    int landed = 0;
    emitter->ThrowStarLinear({100, 100}, {100, 500}, 1.0f, [&] { ++landed; });
    ASSERT_EQ(Copies(), 1);
    engine::GameObject* star = emitter->GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_EQ(star->Name(), "Star");
    EXPECT_NEAR(star->GetTransform()->LocalScale().x, 1.3f, 1e-5f);
    Play(0.5);
    EXPECT_NEAR(star->GetTransform()->Position().x, 100, 1e-3f) << "a straight line";
    // 0.5² = 0.25 of the 400 units gives 200. The speed there is 400 units per second, so the
    // tolerance of 8 allows 0.02 s of frame timing.
    EXPECT_NEAR(star->GetTransform()->Position().y, 200, 8) << "a quarter of the way at half time (InQuad)";
    Play(0.55);
    EXPECT_EQ(landed, 1);
    Frame();
    EXPECT_EQ(Copies(), 0);
}

TEST_F(FlyingObjectsEmitterTest, HintBulbsFlyIntoTheHintButton) {
    // The cast is unchecked and relies on the button having a RectTransform.
    const engine::Rect button = static_cast<engine::RectTransform*>(parts.hintButton->GetTransform())->GetWorldRect();
    int arrived = 0;
    FlyingObjectsEmitter::ThrowToHintButton(2, {270, 480}, [&] { ++arrived; });
    ASSERT_EQ(Copies(), 2);
    engine::GameObject* bulb = emitter->GetTransform()->GetChild(1)->GetGameObject();
    EXPECT_EQ(bulb->Name(), "HintBulb");
    Play(0.88);
    // The callback has not run although the first bulb is already within one unit of the button's
    // centre; it follows during the next 0.2 s.
    EXPECT_EQ(arrived, 0);
    const Vector3 at = bulb->GetTransform()->Position();
    EXPECT_NEAR(at.x, button.Center().x, 1.0f) << "the first bulb has reached the button";
    EXPECT_NEAR(at.y, button.Center().y, 1.0f);
    Play(0.2);
    EXPECT_EQ(arrived, 1);
}

TEST_F(FlyingObjectsEmitterTest, WithoutTheEmitterTheHintArrivesAtOnceWithALine) {
    std::vector<std::string> warnings;
    const auto listener = engine::Log::AddListener([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Warning) warnings.push_back(m);
    });
    // Takes effect without a frame, so instance() is null on the next line. The emitter member
    // must not be used after this.
    engine::DestroyImmediate(emitter->GetGameObject());
    EXPECT_EQ(FlyingObjectsEmitter::instance(), nullptr);
    int arrived = 0;
    FlyingObjectsEmitter::ThrowToHintButton(1, {270, 480}, [&] { ++arrived; });
    // No time is played after the call, so the callback has to run inside it; a caller waiting for
    // it would otherwise never continue.
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(warnings.size(), 1u);
    // The listener holds a reference to the local warnings list and has to be removed before that
    // goes out of scope.
    engine::Log::RemoveListener(listener);
}

}  // namespace
