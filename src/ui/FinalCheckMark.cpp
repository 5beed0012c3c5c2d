/*
 * Pops the check mark in with a scale and a fade that run side by side in one sequence, held in
 * mSeq so that a new call or a disable can stop it.
 */
#include "ui/FinalCheckMark.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void FinalCheckMark::kill() {
    mSeq.Kill();
    mSeq = {};
}

void FinalCheckMark::ShowAnim(std::function<void()> complete) {
    kill();
    GetGameObject()->SetActive(true);
    engine::Transform* tr = GetTransform();
    tr->SetLocalScale({1.5f, 1.5f, 1.5f});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::Scale(tr, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    if (engine::Image* img = imgSpr.Get()) {
        img->SetAlpha(0);
        mSeq.Join(UITweens::Fade(img, 1.0f, 0.3f).SetEase(engine::Ease::Linear));
    }
    mSeq.SetLink(Id()).OnComplete([this, complete = std::move(complete)] {
        // Cleared before the callback, so a sequence started from inside the callback is not wiped
        // from mSeq afterwards.
        mSeq = {};
        if (complete) complete();
    });
}

}  // namespace brenlow::ui
