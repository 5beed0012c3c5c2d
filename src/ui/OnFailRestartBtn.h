#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace brenlow::ui {

/// A restart button that slides up and fades in 2 s after a failure, unlocked once it is in place.
class OnFailRestartBtn : public engine::Behaviour {
public:
    /// Anchored y when shown.
    float showPosY = 0;
    /// Anchored y it slides in from.
    float hidePosY = -200;

    /// Hides the button, waits 2 s, then slides and fades it in over 0.5 s.
    void ShowWithDelay();

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();

    engine::Ref<engine::Button> mBtn;
    engine::Ref<engine::CanvasGroup> mCG;
    engine::Ref<engine::RectTransform> mRT;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
