/*
 * Runs a looping sequence on its own anchored x, started on enable and killed on disable or
 * destroy: 0.8 s out to 20, then 1.6 s back to 0, so 2.4 s a cycle.
 */
#include "ui/NextBtnIconIdleAnim.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void NextBtnIconIdleAnim::OnEnable() {
    if (!mRT) mRT = dynamic_cast<engine::RectTransform*>(GetTransform());
    kill();
    engine::RectTransform* rt = mRT.Get();
    if (!rt) return;
    // A killed cycle can leave the arrow part way out, so each start returns it to rest.
    rt->SetAnchoredPosition({0, 0});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(UITweens::AnchorPosX(rt, 20.0f, 0.8f).SetEase(engine::Ease::InSine))
        .Append(UITweens::AnchorPosX(rt, 0.0f, 1.6f).SetEase(engine::Ease::OutSine))
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(Id());
}

void NextBtnIconIdleAnim::kill() {
    mSeq.Kill();
    mSeq = {};
}

}  // namespace brenlow::ui
