/*
 * Swings the object from zero rotation to leftRot, on to rightRot and back again, in an endless
 * sequence that Kill or a new PlayAnim ends.
 */
#include "game/EraserCursorShakeAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace brenlow::ui {

void EraserCursorShakeAnim::Kill() {
    mSeq.Kill();
    mSeq = {};
}

void EraserCursorShakeAnim::PlayAnim() {
    Kill();
    engine::Transform* tr = GetTransform();
    // The first tween starts from the current rotation, so this reset makes each play begin alike.
    tr->SetLocalEulerAngles({0, 0, 0});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::LocalRotate(tr, leftRot, animDur).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::LocalRotate(tr, rightRot, animDur).SetEase(engine::Ease::Linear))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(Id());
}

}  // namespace brenlow::ui
