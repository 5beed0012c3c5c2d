/*
 * Tests the tween shortcuts for transforms on a real game object. Each test creates tweens on the
 * fixture's transform, steps time by hand and reads the transform or the handles back. The
 * shortcuts register under the transform's id, which is what IsTweening and Kill look up.
 * Destroying the object ends them too, without any SetLink call in the tests.
 */
#include "engine/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

using namespace engine;

class TransformTweensTest : public quarrow::test::TweenFixture {
protected:
    // The base reset and the scene reset come first, so the object is created in a fresh scene.
    void SetUp() override {
        TweenFixture::SetUp();
        SceneManager::Reset();
        go = GameObject::Create("mover");
        t = go->GetTransform();
    }
    // The engine reset runs before the scene reset, so tweens are dropped before the transform
    // they write to.
    void TearDown() override {
        TweenFixture::TearDown();
        SceneManager::Reset();
    }
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

TEST_F(TransformTweensTest, ShortcutsReachTheirEnds) {
    struct Case {
        const char* name;
        std::function<TweenRef(Transform*)> make;
        std::function<bool(Transform*)> atEnd;
    };
    auto near = [](Vector3 a, Vector3 b) { return glm::length(a - b) < 1e-4f; };
    const std::vector<Case> cases = {
        {"move", [](Transform* x) { return Tweens::Move(x, {1, 2, 3}, 0.5f); },
         [&](Transform* x) { return near(x->Position(), {1, 2, 3}); }},
        {"move x keeps y", [](Transform* x) { x->SetPosition({0, 7, 0}); return Tweens::MoveX(x, 4, 0.5f); },
         [&](Transform* x) { return near(x->Position(), {4, 7, 0}); }},
        {"local move y", [](Transform* x) { return Tweens::LocalMoveY(x, -2, 0.5f); },
         [&](Transform* x) { return near(x->LocalPosition(), {0, -2, 0}); }},
        {"uniform scale", [](Transform* x) { return Tweens::Scale(x, 0.0f, 0.5f).SetEase(Ease::InCubic); },
         [&](Transform* x) { return near(x->LocalScale(), {0, 0, 0}); }},
        {"punch scale returns", [](Transform* x) { return Tweens::PunchScale(x, {0.2f, 0.2f, 0}, 0.5f); },
         [&](Transform* x) { return near(x->LocalScale(), {1, 1, 1}); }},
        {"local path", [](Transform* x) { return Tweens::LocalPath(x, {{1, 0, 0}, {1, 1, 0}}, 0.5f); },
         [&](Transform* x) { return near(x->LocalPosition(), {1, 1, 0}); }},
        {"relative spin by full turns",
         [](Transform* x) {
             // 720 degrees is two full turns, so the end rotation equals the start. The check
             // takes the absolute dot product because a quaternion and its negative are the same
             // rotation.
             return Tweens::LocalRotate(x, {0, 0, 720}, 0.5f, RotateMode::FastBeyond360).SetRelative();
         },
         [&](Transform* x) { return std::fabs(std::fabs(glm::dot(x->LocalRotation(), Quaternion(1, 0, 0, 0))) - 1) < 1e-4f; }},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        // All cases share one transform, so the state left by the last one is undone before make
        // runs, which may set its own start, such as y = 7.
        t->SetLocalPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        t->SetLocalRotation(Quaternion(1, 0, 0, 0));
        TweenRef tw = c.make(t);
        EXPECT_TRUE(Tweens::IsTweening(t->Id())) << c.name;
        // Runs 0.6 s for tweens of 0.5 s, so rounding in the summed steps cannot leave one
        // unfinished.
        Step(0.1f, 6);
        EXPECT_TRUE(c.atEnd(t)) << c.name;
        EXPECT_FALSE(tw.IsActive()) << c.name;
    }
}

TEST_F(TransformTweensTest, RelativeSpinPassesThroughHalfTurns) {
    // Start and end are the same orientation, so only the midpoint shows that the object turns:
    // half of 360 must read as 180 degrees.
    Tweens::LocalRotate(t, {0, 0, 360}, 1.0f, RotateMode::FastBeyond360).SetRelative().SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(t->LocalEulerAngles().z, 180, 0.01f);
}

TEST_F(TransformTweensTest, DestroyingTheObjectEndsItsTweensSilently) {
    int callbacks = 0;
    TweenRef tw = Tweens::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    SequenceRef seq = Tweens::Sequence().Append(Tweens::Scale(t, 2.0f, 1.0f)).OnComplete([&] { ++callbacks; });
    Step(0.5f);
    // Both t and go are invalid from here on, so the test only looks at handles and the counter.
    // The later steps go past the 1 s end of both animations.
    DestroyImmediate(go);
    Step(0.5f, 3);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(callbacks, 1);  // only the sequence (not linked itself) completes; its nested scale goes quiet
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TransformTweensTest, KillByTargetStopsEveryTweenOfTheTransform) {
    Tweens::Move(t, {1, 0, 0}, 1.0f);
    Tweens::Scale(t, 2.0f, 1.0f);
    // The return value is the number of tweens stopped, so the move and the scale both count
    // although no update has run yet.
    EXPECT_EQ(Tweens::Kill(t->Id()), 2);
    EXPECT_FALSE(Tweens::IsTweening(t->Id()));
}

TEST_F(TransformTweensTest, NullTransformYieldsADeadHandle) {
    EXPECT_FALSE(Tweens::Move(nullptr, {1, 0, 0}, 1.0f).IsActive());
    // The dead handle must also accept calls, so callers need no null check of their own.
    Tweens::LocalRotate(nullptr, {0, 0, 90}, 1.0f).Kill();
}

}  // namespace
