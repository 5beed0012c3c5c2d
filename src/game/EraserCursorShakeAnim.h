#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace brenlow::ui {

/// The wobble of the cursor picture: rotates to `leftRot`, then to `rightRot`, and back, without end,
/// whenever its object is active.
class EraserCursorShakeAnim : public engine::Behaviour {
public:
    /// One end of the wobble, Euler degrees.
    engine::Vector3 leftRot{0, 0, 0};
    /// The other end of the wobble, Euler degrees.
    engine::Vector3 rightRot{0, 0, 0};
    /// Seconds of each half of the wobble.
    float animDur = 0.3f;

    /// Starts the wobble from the rest rotation.
    void PlayAnim();
    /// Stops the wobble where it is (no completion).
    void Kill();
    /// True while the wobble runs.
    bool IsPlaying() const { return mSeq.IsActive(); }

protected:
    void OnEnable() override { PlayAnim(); }
    void OnDisable() override { Kill(); }
    void OnDestroy() override { Kill(); }

private:
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
