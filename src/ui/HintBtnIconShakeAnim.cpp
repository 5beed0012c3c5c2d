/*
 * Swings the icon in an endless sequence that is rebuilt on each enable and killed on disable.
 */
#include "ui/HintBtnIconShakeAnim.h"

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace brenlow::ui {

using engine::Ease;

void HintBtnIconShakeAnim::kill() {
    mSeq.Kill();
    mSeq = {};
}

void HintBtnIconShakeAnim::OnEnable() {
    kill();
    engine::Transform* t = GetTransform();
    // A disable can stop the swing at any angle, so each run starts from upright.
    t->SetRotation(engine::EulerToQuaternion({0, 0, 0}));
    mSeq = engine::Tweens::Sequence();
    // The legs take 0.8 + 1.6 + 0.8 = 3.2 s, which kSwingSeconds must match. The last ends at 0,
    // where the first begins, so the restart does not jump.
    mSeq.Append(engine::Tweens::LocalRotate(t, {0, 0, -10}, 0.8f).SetEase(Ease::OutSine))
        .Append(engine::Tweens::LocalRotate(t, {0, 0, 10}, 1.6f).SetEase(Ease::OutSine))
        .Append(engine::Tweens::LocalRotate(t, {0, 0, 0}, 0.8f).SetEase(Ease::InSine))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(Id());
}

}  // namespace brenlow::ui
