#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
}

namespace brenlow::ui {

/// Nudges the next button's arrow to the right and back, forever, while it is shown.
class NextBtnIconIdleAnim : public engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();

    engine::Ref<engine::RectTransform> mRT;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
