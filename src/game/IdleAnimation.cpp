/*
 * Moves an object along a sine wave around the pose it had when enabled, and puts it back when
 * disabled. Each frame computes the pose from that stored rest pose, so errors do not build up.
 */
#include "game/IdleAnimation.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace brenlow::game {

void IdleAnimation::OnEnable() {
    engine::Transform* tr = GetTransform();
    mRestPosition = tr->LocalPosition();
    mRestScale = tr->LocalScale();
    mRestEuler = tr->LocalEulerAngles();
    mElapsed = 0;
    mRunning = true;
}

void IdleAnimation::Update() {
    // Written as a negation so that NaN is refused along with zero and negative periods.
    if (!mRunning || !(period > 0)) return;
    mElapsed += engine::Time::DeltaTime();
    // Whole cycles are dropped so the phase keeps its precision over a long stay on the solved picture.
    mElapsed = std::fmod(mElapsed, static_cast<double>(period));
    // With a period of 2 s, 0.5 s gives 1 and 1.5 s gives -1.
    apply(static_cast<float>(std::sin(2.0 * std::numbers::pi * mElapsed / period)));
}

void IdleAnimation::OnDisable() {
    if (!mRunning) return;
    // A wave of 0 restores the rest pose; otherwise the next OnEnable would store a shifted one.
    apply(0);
    mRunning = false;
}

void IdleAnimation::apply(float wave) {
    engine::Transform* tr = GetTransform();
    switch (kind) {
        case Kind::Bob:
            tr->SetLocalPosition(mRestPosition + engine::Vector3(0, amplitude * wave, 0));
            break;
        case Kind::Pulse:
            tr->SetLocalScale(mRestScale * (1.0f + amplitude * wave));
            break;
        case Kind::Sway:
            tr->SetLocalEulerAngles(mRestEuler + engine::Vector3(0, 0, amplitude * wave));
            break;
    }
}

}  // namespace brenlow::game
