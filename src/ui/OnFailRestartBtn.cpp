/*
 * Brings the restart button in with one sequence: a wait, then a fade and a slide side by side.
 * Awake caches the components, and ShowWithDelay leaves out the steps whose component is absent. A
 * repeated call kills the running sequence and starts the wait again.
 */
#include "ui/OnFailRestartBtn.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void OnFailRestartBtn::Awake() {
    mBtn = GetComponent<engine::Button>();
    mCG = GetComponent<engine::CanvasGroup>();
    mRT = dynamic_cast<engine::RectTransform*>(GetTransform());
}

void OnFailRestartBtn::kill() {
    mSeq.Kill();
    mSeq = {};
}

void OnFailRestartBtn::ShowWithDelay() {
    kill();
    engine::CanvasGroup* cg = mCG.Get();
    engine::RectTransform* rt = mRT.Get();
    if (cg) cg->SetAlpha(0);
    if (engine::Button* b = mBtn.Get()) b->SetInteractable(false);
    if (rt) rt->SetAnchoredPosition({rt->AnchoredPosition().x, hidePosY});
    mSeq = engine::Tweens::Sequence();
    mSeq.AppendInterval(2.0f);
    // Tells whether the slide has a fade to run beside. Joined to the fade, both end at 2.5 s;
    // without a group it must be appended, since joining would run it during the wait.
    bool first = true;
    if (cg) {
        mSeq.Append(UITweens::Fade(cg, 1.0f, 0.5f).SetEase(engine::Ease::Linear));
        first = false;
    }
    if (rt) {
        engine::TweenRef move = UITweens::AnchorPosY(rt, showPosY, 0.5f).SetEase(engine::Ease::InSine);
        if (first) {
            mSeq.Append(move);
        } else {
            mSeq.Join(move);
        }
    }
    mSeq.SetLink(Id()).OnComplete([this] {
        mSeq = {};
        if (engine::Button* b = mBtn.Get()) b->SetInteractable(true);
    });
}

}  // namespace brenlow::ui
