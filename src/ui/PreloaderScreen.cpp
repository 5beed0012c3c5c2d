/*
 * Shows a waiting window whose indicator, a circle or a percent slider, appears after an optional
 * delay, and which can hide itself after a set time. Show and ShowProgress share showWith, which
 * resets both indicators, stops the running routines and starts showRoutine. Hide replaces the
 * running routine with hideRoutine, which waits for the circle's fade-out before it hides the
 * window. mHideToken and mIndicatorHidden tie that fade-out's callback to the hide that asked for
 * it.
 */
#include "ui/PreloaderScreen.h"

#include "engine/core/GameObject.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CirclePreloader.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

namespace {
constexpr int kPreloaderCells = 12;
}

PreloaderScreen* PreloaderScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    using S = UIStyle;
    using engine::GameObject;
    GameObject* go = L::Stretch(canvas, object);
    go->SetActive(false);
    // The window has no picture of its own: it only carries the indicator and the slider, which appear late.
    GameObject* content = L::Centered(go->GetTransform(), "Content", {0, 0}, {720, 360});

    CirclePreloader* circle = CirclePreloader::Build(content->GetTransform(), "CircleIndicator", {0, 40}, {300, 300}, 116, 48,
                                                     kPreloaderCells);
    GameObject* ring = circle->GetGameObject();
    // The caption is a child of the ring and the percent text a child of the slider, so each is
    // active only together with its own indicator.
    GameObject* loading = L::Node(ring->GetTransform(), "Loading", {0, 0}, {1, 0}, {0.5f, 1}, {0, -32}, {200, 56});
    L::Label(loading, S::BodyFont(), S::kSmallSize, S::Muted(), engine::TextAnchor::MiddleCenter, L::Loca("key_loading"));

    GameObject* sliderGo = L::Centered(content->GetTransform(), "PercentSlider", {0, 24}, {600, 48});
    L::ProgressBar(sliderGo);
    GameObject* percent = L::Node(sliderGo->GetTransform(), "Percent", {0, 0}, {1, 0}, {0.5f, 1}, {0, -24}, {0, 56});
    engine::Text* percentText =
        L::Label(percent, S::BodyFont(), S::kSmallSize, S::Muted(), engine::TextAnchor::MiddleCenter, "0%");
    auto* control = sliderGo->AddComponent<SliderFillImageControl2>();
    control->sliderText = percentText;
    sliderGo->SetActive(false);

    auto* screen = go->AddComponent<PreloaderScreen>();
    screen->windowRt = L::RT(content);
    screen->preloader = circle;
    screen->progressSlider = control;
    return screen;
}

void PreloaderScreen::Show(float delay, float hideAfterSecs) { showWith(delay, hideAfterSecs, false); }

void PreloaderScreen::ShowProgress(float delay, float hideAfterSecs) { showWith(delay, hideAfterSecs, true); }

void PreloaderScreen::showWith(float delay, float hideAfterSecs, bool withProgress) {
    // showRoutine reads both times from these fields, so they are set before it starts.
    indicatorShowShowDelay = delay;
    mHideAfterSec = hideAfterSecs;
    // Both indicators are put away, since the previous showing may have used the other one.
    if (CirclePreloader* p = preloader.Get()) p->HideImmediate();
    if (SliderFillImageControl2* s = progressSlider.Get()) s->GetGameObject()->SetActive(false);
    StopAllRoutines();
    // Called before the routine starts, so the delay holds back only the indicator and not the
    // window.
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
    // A value of -1 or less means no automatic hide, while 0 hides right after the indicator
    // appears. The time counts from the end of the delay: a delay of 1 and a hide time of 5 hide
    // it after about 6 s.
    if (mHideAfterSec > -1) {
        co_await engine::WaitSeconds(mHideAfterSec);
        // Hide stops all routines of this screen, this one included, so it has to remain the last
        // step.
        Hide(nullptr);
    }
}

void PreloaderScreen::SetProgressValue(int percent) {
    if (SliderFillImageControl2* s = progressSlider.Get()) s->SetValue(percent);
}

void PreloaderScreen::Hide(Action complete) {
    // An inactive window has nothing to fade, so the caller's action runs at once, within this
    // call.
    if (!GetGameObject()->ActiveInHierarchy()) {
        if (complete) complete();
        return;
    }
    StopAllRoutines();
    StartRoutine(hideRoutine(std::move(complete)));
}

engine::Routine PreloaderScreen::hideRoutine(Action complete) {
    if (SliderFillImageControl2* s = progressSlider.Get()) s->GetGameObject()->SetActive(false);
    // Numbers each hide, so a late callback cannot end a newer wait. If hide 1 is cut short by a
    // Show and hide 2 begins, a callback still carrying 1 no longer matches and is ignored.
    const int token = ++mHideToken;
    // Stays true when there is no circle, and the wait loop below is then skipped.
    mIndicatorHidden = true;
    if (CirclePreloader* p = preloader.Get()) {
        // An indicator that never appeared still runs its fade-out while inactive, so every hide waits alike.
        mIndicatorHidden = false;
        engine::Ref<PreloaderScreen> self(this);
        // The flag is lowered before this call, so a callback that fires at once still ends the
        // wait. The callback goes through a Ref and checks it, in case the screen is gone by then.
        p->HideAnimate([self, token] {
            if (PreloaderScreen* s = self.Get(); s && s->mHideToken == token) s->mIndicatorHidden = true;
        });
    }
    while (!mIndicatorHidden) co_await engine::WaitFrame();
    hideScreen(std::move(complete));
}

}  // namespace brenlow::ui
