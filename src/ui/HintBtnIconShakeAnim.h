#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/TweenRef.h"

namespace brenlow::ui {

/// The slow swing of the hint button's icon: from upright to -10°, over to +10° and back, 3.2 s a swing,
/// for as long as the icon is active.
class HintBtnIconShakeAnim : public engine::Behaviour {
public:
    /// Seconds of one whole swing.
    static constexpr float kSwingSeconds = 3.2f;
    /// True while the swing runs.
    bool IsSwinging() const { return mSeq.IsActive(); }

protected:
    void OnEnable() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();

    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
