/*
 * Turns star taps into a number and a running fill. Each tap raises the number first and then lets
 * AnimateTo compare the target with the last filled star, lock the buttons and queue one tween per
 * star that has to change. The end of the sequence unlocks the row and raises the complete event,
 * on which the popup enables its rate button.
 */
#include "ui/RateGameScreen_StarsController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace brenlow::ui {

namespace {

engine::TweenRef Fill(engine::Image* image, float end, float duration) {
    return engine::Tweens::To([image] { return image->fillAmount; }, [image](float v) { image->SetFillAmount(v); }, end,
                              duration)
        .SetLink(image->Id());
}

}  // namespace

void RateGameScreen_StarsController::Awake() {
    mClicks.clear();
    // Sized in full before the loop: Connect receives the address of a slot, and a later resize
    // could move it.
    mClicks.resize(starBtns.size());
    for (std::size_t i = 0; i < starBtns.size(); ++i) {
        engine::Button* b = starBtns[i].Get();
        if (!b) continue;
        const int index = static_cast<int>(i);
        mClicks[i] = b->onClick.Connect(&mClicks[i], [this, index] { onStarClick(index); });
    }
}

void RateGameScreen_StarsController::onStarClick(int index) {
    // Also raised for the star already filled last; AnimateTo then returns early, and no start or
    // complete event follows.
    On5StarClickedEvent.Invoke(index + 1);
    AnimateTo(index);
}

int RateGameScreen_StarsController::LastFilled() const {
    for (int i = static_cast<int>(starFillImgs.size()) - 1; i >= 0; --i) {
        const engine::Image* img = starFillImgs[static_cast<std::size_t>(i)].Get();
        if (img && img->fillAmount > 0) return i;
    }
    return -1;
}

void RateGameScreen_StarsController::AnimateTo(int n) {
    const int last = LastFilled();
    if (n == last) return;
    OnStarAnimStartEvent.Invoke();
    seq.Kill();
    LockBtns(true);
    seq = engine::Tweens::Sequence();
    const int count = static_cast<int>(starFillImgs.size());
    if (n > last) {
        // Starts at 0 so that a partly filled star is completed too. From an empty row, n = 2
        // queues three fills, 0.3 s in all.
        for (int i = 0; i <= n && i < count; ++i) {
            engine::Image* img = starFillImgs[static_cast<std::size_t>(i)].Get();
            if (img && img->fillAmount < 1) seq.Append(Fill(img, 1, kStarSeconds).SetEase(engine::Ease::Linear));
        }
    } else {
        // Empties from the right: last = 4 and n = 1 queue stars 4, 3 and 2.
        for (int i = last; i > n; --i) {
            engine::Image* img = starFillImgs[static_cast<std::size_t>(i)].Get();
            if (img && img->fillAmount > 0) seq.Append(Fill(img, 0, kStarSeconds).SetEase(engine::Ease::Linear));
        }
    }
    seq.SetLink(Id()).OnComplete([this] {
        // Unlock before the event: its handler may close the popup, which locks the stars again,
        // and the reverse order would undo that lock.
        LockBtns(false);
        OnStarAnimCompleteEvent.Invoke();
    });
}

void RateGameScreen_StarsController::LockBtns(bool val) {
    for (const auto& ref : starBtns)
        if (engine::Button* b = ref.Get()) b->SetInteractable(!val);
}

void RateGameScreen_StarsController::ResetAll() {
    for (const auto& ref : starFillImgs)
        if (engine::Image* img = ref.Get()) img->SetFillAmount(0);
}

void RateGameScreen_StarsController::OnDisable() { seq.Kill(); }

void RateGameScreen_StarsController::OnDestroy() { seq.Kill(); }

}  // namespace brenlow::ui
