#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
}

namespace brenlow::ui {

/// The four-dot waiting indicator: the dots shuffle one place to the right while the last one jumps
/// back to the front, shrinking and growing again on the way, over and over.
class ImagePreloader : public engine::Behaviour {
public:
    /// The four dots, left to right.
    std::vector<engine::Ref<engine::RectTransform>> dotsTr;
    /// Starts at its first frame.
    bool isAutoPlay = true;

    /// Seconds of one pass.
    static constexpr float kPass = 0.8f;
    /// The dots' resting x positions.
    static constexpr float kDotX[4] = {-24, -8, 8, 24};

    /// Starts the dots (again from their resting places).
    void StartAnim();
    /// Stops the dots where they are.
    void StopAnim();
    /// True while the dots move.
    bool IsPlaying() const { return mSeq.IsActive(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void placeDots();

    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
