#include "ui/PreloaderScreen.h"

#include "engine/core/GameObject.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "ui/CirclePreloader.h"
#include "ui/SliderFillImageControl2.h"

namespace brenlow::ui {

void PreloaderScreen::Show(float delay, float hideAfterSecs) { showWith(delay, hideAfterSecs, false); }

void PreloaderScreen::ShowProgress(float delay, float hideAfterSecs) { showWith(delay, hideAfterSecs, true); }

void PreloaderScreen::showWith(float delay, float hideAfterSecs, bool withProgress) {
    indicatorShowShowDelay = delay;
    mHideAfterSec = hideAfterSecs;
    if (CirclePreloader* p = preloader.Get()) p->HideImmediate();
    if (SliderFillImageControl2* s = progressSlider.Get()) s->GetGameObject()->SetActive(false);
    StopAllRoutines();
    showScreen(nullptr);
    StartRoutine(showRoutine(withProgress));
}

engine::Routine PreloaderScreen::showRoutine(bool withProgress) {
    if (indicatorShowShowDelay > 0) co_await engine::WaitSeconds(indicatorShowShowDelay);
    if (withProgress) {
        if (SliderFillImageControl2* s = progressSlider.Get()) {
            s->GetGameObject()->SetActive(true);
            s->SetValue(0);
        }
    } else if (CirclePreloader* p = preloader.Get()) {
        p->ShowAnimate();
    }
    if (mHideAfterSec > -1) {
        co_await engine::WaitSeconds(mHideAfterSec);
        Hide(nullptr);
    }
}

void PreloaderScreen::SetProgressValue(int percent) {
    if (SliderFillImageControl2* s = progressSlider.Get()) s->SetValue(percent);
}

void PreloaderScreen::Hide(Action complete) {
    if (!GetGameObject()->ActiveInHierarchy()) {
        if (complete) complete();
        return;
    }
    StopAllRoutines();
    StartRoutine(hideRoutine(std::move(complete)));
}

engine::Routine PreloaderScreen::hideRoutine(Action complete) {
    if (SliderFillImageControl2* s = progressSlider.Get()) s->GetGameObject()->SetActive(false);
    const int token = ++mHideToken;
    mIndicatorHidden = true;
    if (CirclePreloader* p = preloader.Get()) {
        // An indicator that never appeared still runs its fade-out while inactive, so every hide waits alike.
        mIndicatorHidden = false;
        engine::Ref<PreloaderScreen> self(this);
        p->HideAnimate([self, token] {
            if (PreloaderScreen* s = self.Get(); s && s->mHideToken == token) s->mIndicatorHidden = true;
        });
    }
    while (!mIndicatorHidden) co_await engine::WaitFrame();
    hideScreen(std::move(complete));
}

}  // namespace brenlow::ui
