#include "ui/Rotate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace brenlow::ui {

void Rotate::Start() { angle = GetTransform()->LocalEulerAngles(); }

void Rotate::Update() {
    // Kept within a turn, so a long run never loses precision in the angle.
    angle.y = std::fmod(angle.y + engine::Time::DeltaTime() * kDegreesPerSecond, 360.0f);
    GetTransform()->SetLocalEulerAngles(angle);
}

}  // namespace brenlow::ui
