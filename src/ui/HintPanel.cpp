/*
 * Fades the panel through one canvas group, with mSeq holding the fade in progress. Show and Hide
 * both cancel that fade first, so two fades never drive the alpha together. Without a canvas group
 * both skip the fade and call back at once.
 */
#include "ui/HintPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void HintPanel::Awake() { mCG = GetComponent<engine::CanvasGroup>(); }

engine::CanvasGroup* HintPanel::group() {
    if (!mCG) mCG = GetComponent<engine::CanvasGroup>();
    return mCG.Get();
}

void HintPanel::kill() {
    mSeq.Kill();
    mSeq = {};
}

void HintPanel::Show(std::function<void()> complete) {
    kill();
    GetGameObject()->SetActive(true);
    engine::CanvasGroup* cg = group();
    if (!cg) {
        if (complete) complete();
        return;
    }
    // A Show that interrupts a Hide at, say, alpha 0.4 starts over from 0.
    cg->SetAlpha(0);
    mSeq = UITweens::Fade(cg, 1.0f, 0.5f).SetEase(engine::Ease::Linear).OnComplete([this, complete = std::move(complete)] {
        // Emptied before the callback, so a Hide started from there keeps its own tween in mSeq.
        mSeq = {};
        if (complete) complete();
    });
}

void HintPanel::Hide(std::function<void()> complete) {
    kill();
    engine::CanvasGroup* cg = group();
    if (!GetGameObject()->ActiveInHierarchy() || !cg) {
        if (complete) complete();
        GetGameObject()->SetActive(false);
        return;
    }
    mSeq = UITweens::Fade(cg, 0.0f, 0.3f).SetEase(engine::Ease::Linear).OnComplete([this, complete = std::move(complete)] {
        mSeq = {};
        if (complete) complete();
        GetGameObject()->SetActive(false);
    });
}

}  // namespace brenlow::ui
