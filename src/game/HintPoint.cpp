/*
 * Animates a marker in two independent parts: a tween sequence, restarted on each enable, drives
 * the scale, while an endless routine started by StartIdleAnim drives the rotation. Both act on
 * the same transform but on different properties, so they can overlap without disturbing each
 * other.
 */
#include "game/HintPoint.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace brenlow::game {

namespace {
constexpr std::array<double, 4> kPeriods = {0.2, 0.25, 0.3, 0.35};
constexpr std::array<float, 6> kStepAngles = {-85, -60, -45, 45, 60, 85};
}  // namespace

void HintPoint::kill() {
    mSeq.Kill();
    mSeq = {};
}

void HintPoint::ShowAnim() {
    // An unfinished sequence would go on scaling the same transform against the new one.
    kill();
    engine::Transform* t = m_ScaleTr.Get();
    if (!t) return;
    t->SetLocalScale({0, 0, 0});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::Scale(t, 1.2f, 0.2f).SetEase(engine::Ease::OutSine))
        .Append(engine::Tweens::Scale(t, 1.0f, 0.1f).SetEase(engine::Ease::InSine))
        .SetLink(Id());
}

void HintPoint::StartIdleAnim() {
    // Without this, a second call would leave two loops turning the marker.
    StopRoutine(mTwitch);
    mTwitch = StartRoutine(twitch());
}

engine::Routine HintPoint::twitch() {
    // A start of its own, so the markers do not turn in step.
    co_await engine::WaitSeconds(engine::Random::Range(0, 499) / 1000.0);
    // The upper bound is size - 1, which keeps the index inside the table.
    mPeriod = kPeriods[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kPeriods.size()) - 1))];
    mStepAngle = kStepAngles[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kStepAngles.size()) - 1))];
    for (;;) {
        if (engine::Transform* t = m_ScaleTr.Get()) {
            engine::Vector3 e = t->EulerAngles();
            // Steps add up: with 60 the marker is back at its starting angle after six.
            e.z += mStepAngle;
            t->SetRotation(engine::EulerToQuaternion(e));
        }
        co_await engine::WaitSeconds(mPeriod);
    }
}

}  // namespace brenlow::game
