/*
 * Each enabling kills the old tween, resets the rotation and starts an endless linear turn, which
 * disabling or destroying kills.
 */
#include "ui/RotatedElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace brenlow::ui {

void RotatedElement::OnEnable() {
    if (!mTr) mTr = GetTransform();
    kill();
    engine::Transform* t = mTr.Get();
    if (!t) return;
    t->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    // Restart repeats from upright; as 360 degrees looks like 0, the jump back is not seen.
    mSeq = engine::Tweens::LocalRotate(t, {0, 0, 360}, kTurnSeconds, engine::RotateMode::FastBeyond360)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart);
}

void RotatedElement::kill() {
    mSeq.Kill();
    mSeq = {};
}

}  // namespace brenlow::ui
