#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
}

namespace brenlow::game {

/// A bouncing arrow of the tutorial overlay that points at something: it pops in, bounces and pops out
/// (ShowAndHide), or pops in where it is told and bounces until hidden (ShowArrow, HideArrow).
class TutorArrow : public engine::Behaviour {
public:
    /// The arrow picture inside the arrow, moved up and down by the bounce.
    engine::Ref<engine::RectTransform> imgRt;

    /// Pops in, bounces three times and pops out again (3.6 s), then deactivates.
    void ShowAndHide();
    /// Pops in at `anchoredPos` + `shiftPos` with `scale` and `rotation` (Euler degrees); `complete`
    /// once grown, then bounces until hidden.
    void ShowArrow(engine::Vector2 anchoredPos, engine::Vector2 shiftPos, engine::Vector3 scale, engine::Vector3 rotation,
                   std::function<void()> complete);
    /// Shrinks away in 0.2 s; `complete`, then deactivates.
    void HideArrow(std::function<void()> complete);
    /// True while the idle bounce runs.
    bool IsBouncing() const { return mIdleSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    static constexpr float kRestY = -60;
    void kill();
    void killIdle();
    void startIdle();

    engine::Ref<engine::RectTransform> mRt;
    engine::SequenceRef mSeq;
    engine::SequenceRef mIdleSeq;
};

}  // namespace brenlow::game
