#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

/// Turns its object slowly and steadily about z while it is shown, starting upright each time.
class RotatedElement : public engine::Behaviour {
public:
    /// What turns; none turns the object itself.
    engine::Ref<engine::Transform> mTr;

    /// Seconds one full turn takes.
    static constexpr float kTurnSeconds = 5.0f;

protected:
    void OnEnable() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();

    engine::TweenRef mSeq;
};

}  // namespace brenlow::ui
