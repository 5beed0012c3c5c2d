#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class CanvasGroup;
}

namespace brenlow::ui {

/// The hint prompt in the bottom panel during a level: fades in and out as a whole.
class HintPanel : public engine::Behaviour {
public:
    /// Activates and fades in over 0.5 s, then calls back.
    void Show(std::function<void()> complete);
    /// Fades out over 0.3 s, calls back and deactivates; at once when already inactive.
    void Hide(std::function<void()> complete);

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();
    engine::CanvasGroup* group();

    engine::Ref<engine::CanvasGroup> mCG;
    engine::TweenRef mSeq;
};

}  // namespace brenlow::ui
