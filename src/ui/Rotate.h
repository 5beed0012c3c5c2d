#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace brenlow::ui {

/// Spins its object about y at a steady 100 degrees a second, like a coin turning in the air.
class Rotate : public engine::Behaviour {
public:
    /// The object's Euler angles in degrees, taken at its first frame and turned from there.
    engine::Vector3 angle{0, 0, 0};

    /// Degrees a second about y.
    static constexpr float kDegreesPerSecond = 100.0f;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace brenlow::ui
