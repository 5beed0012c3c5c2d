#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace brenlow::game {

/// The small endless motion of a solved picture: a sine of `period` seconds around the object's rest
/// pose, starting from the rest pose each time the object becomes active and back at it when it stops.
class IdleAnimation : public engine::Behaviour {
public:
    /// What moves.
    enum class Kind : int {
        Bob = 0,    ///< up and down, `amplitude` world units
        Pulse = 1,  ///< scale 1 ± `amplitude`
        Sway = 2,   ///< rotation about z, ± `amplitude` degrees
    };

    /// What moves ("bob", "pulse" or "sway" in prefabs).
    Kind kind = Kind::Bob;
    /// Size of the motion, in the unit of the kind.
    float amplitude = 6;
    /// Seconds per full cycle; 0 or less keeps the object still.
    float period = 2.4f;

    /// Seconds into the current cycle.
    double Elapsed() const { return mElapsed; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void apply(float wave);

    engine::Vector3 mRestPosition{0, 0, 0};
    engine::Vector3 mRestScale{1, 1, 1};
    engine::Vector3 mRestEuler{0, 0, 0};
    double mElapsed = 0;
    bool mRunning = false;
};

}  // namespace brenlow::game
