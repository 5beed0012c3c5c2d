/*
 * Runs the show and hide animations of screens and keeps popups in one shared stack. A full show
 * goes from showScreen through HideLastActive, which may first hide the covered popup, to
 * showSteps and finishShow. A full hide goes through hideInternal and finishHide to
 * ShowLastActive, which brings back the popup beneath. These operations share mShowSeq, so a new
 * animation kills the one before it, and they raise mOpGeneration, which cancels a show still
 * waiting for a covered popup. The window-only methods use the same sequence but leave the stack
 * and the events alone.
 */
#include "ui/BaseScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/modules/EngineModules.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

using engine::Ease;

namespace {
constexpr float kShowFade = 0.5f;
constexpr float kShowScale = 0.4f;
constexpr float kHideFade = 0.4f;
constexpr float kHideScale = 0.3f;

bool InStack(const std::vector<engine::Ref<BaseScreen>>& stack, const BaseScreen* screen) {
    return std::any_of(stack.begin(), stack.end(), [screen](const engine::Ref<BaseScreen>& r) { return r.Get() == screen; });
}
}  // namespace

void BaseScreen::Awake() {
    // The size and the screen type are set before OnScreenCreated, so a subclass can already read
    // DefWindowSize in that hook.
    if (engine::RectTransform* w = windowRt.Get()) defWindowSize = w->Size();
    setScreenType();
    OnScreenCreated();
}

void BaseScreen::OnDestroy() {
    mShowSeq.Kill();
    // A destroyed popup must not stay in the stack, or the next hide would try to show a dead screen.
    std::erase_if(s_ActivePopups, [this](const engine::Ref<BaseScreen>& r) { return !r || r.Get() == this; });
    OnScreenDestroyed();
}

void BaseScreen::showScreen(Action complete) {
    // Raised before HideLastActive, which stores the new number for a show that has to wait.
    ++mOpGeneration;
    mHiding = false;
    HideLastActive(std::move(complete));
}

void BaseScreen::HideLastActive(Action complete) {
    // A popup already in the stack is not pushed twice; one that returns from under another goes
    // straight to showSteps. Example: with A open, showing B makes the stack A, B and hides A
    // first, while A keeps its place so that it can return.
    if (isPopup && !InStack(s_ActivePopups, this)) {
        s_ActivePopups.emplace_back(this);
        if (s_ActivePopups.size() >= 2) {
            BaseScreen* covered = s_ActivePopups[s_ActivePopups.size() - 2].Get();
            if (covered) {
                // The new popup starts to show only once the covered one has fully hidden.
                mShowSeq.Kill();
                // Run after the covered popup's OnHideEvent, so listeners see it gone before the new one starts.
                // A later show or hide of this screen while it waits cancels the waiting show.
                engine::Ref<BaseScreen> self(this);
                // Example: this show stored 1 and a hide of the same screen then raised the
                // counter to 2. When the covered popup is gone the numbers differ, so the show is
                // dropped and its complete is not called.
                const std::uint32_t generation = mOpGeneration;
                covered->hideInternal(nullptr, [self, generation, complete = std::move(complete)]() mutable {
                    BaseScreen* s = self.Get();
                    if (s && s->mOpGeneration == generation) s->showSteps(std::move(complete));
                });
                return;
            }
        }
    }
    showSteps(std::move(complete));
}

void BaseScreen::showSteps(Action complete) {
    mHiding = false;
    GetGameObject()->SetActive(true);
    mShowSeq.Kill();
    mShowSeq = {};
    OnShowStartEvent.Invoke(this);

    engine::Image* fader = backgroundFaderImg.Get();
    engine::RectTransform* window = windowRt.Get();
    // With nothing to animate, the start and done events both come within this call.
    if (!fader && !window) {
        finishShow(complete);
        return;
    }
    mShowSeq = engine::Tweens::Sequence();
    if (fader) {
        fader->color.a = 0;
        mShowSeq.Append(UITweens::Fade(fader, backFadeValue, kShowFade).SetEase(Ease::Linear));
    }
    if (window) {
        window->SetLocalScale({0, 0, 0});
        engine::TweenRef pop = engine::Tweens::Scale(window, 1.0f, kShowScale).SetEase(Ease::OutBack);
        // Join runs the pop beside the fade, so with both parts the show lasts 0.5 seconds, not
        // 0.9; without a dimmer the pop alone takes 0.4.
        if (fader) {
            mShowSeq.Join(pop);
        } else {
            mShowSeq.Append(pop);
        }
    }
    mShowSeq.SetLink(Id()).OnComplete([this, complete = std::move(complete)] { finishShow(complete); });
}

void BaseScreen::finishShow(const Action& complete) {
    // Cleared before the callbacks, so that an animation they start on this screen is not
    // overwritten.
    mShowSeq = {};
    if (complete) complete();
    OnShowDoneEvent.Invoke(this);
}

void BaseScreen::hideScreen(Action complete) { hideInternal(std::move(complete), nullptr); }

void BaseScreen::hideInternal(Action complete, Action afterHideEvent) {
    ++mOpGeneration;
    mHiding = true;
    mShowSeq.Kill();
    mShowSeq = {};
    engine::Image* fader = backgroundFaderImg.Get();
    engine::RectTransform* window = windowRt.Get();
    if (!fader && !window) {
        finishHide(complete, afterHideEvent);
        return;
    }
    // Unlike a show, a hide sets no starting values: it goes on from the current alpha and scale,
    // so cutting a show short causes no jump.
    mShowSeq = engine::Tweens::Sequence();
    if (fader) mShowSeq.Append(UITweens::Fade(fader, 0.0f, kHideFade).SetEase(Ease::Linear));
    if (window) {
        engine::TweenRef shrink = engine::Tweens::Scale(window, 0.0f, kHideScale).SetEase(Ease::InCubic);
        if (fader) {
            mShowSeq.Join(shrink);
        } else {
            mShowSeq.Append(shrink);
        }
    }
    mShowSeq.SetLink(Id()).OnComplete([this, complete = std::move(complete), after = std::move(afterHideEvent)] {
        finishHide(complete, after);
    });
}

void BaseScreen::finishHide(const Action& complete, const Action& afterHideEvent) {
    mShowSeq = {};
    // The screen is inactive and no longer counts as hiding before anyone is told. ShowLastActive
    // comes last, after afterHideEvent has let a waiting popup start.
    mHiding = false;
    GetGameObject()->SetActive(false);
    if (complete) complete();
    OnHideEvent.Invoke(this);
    if (afterHideEvent) afterHideEvent();
    ShowLastActive();
}

void BaseScreen::ShowLastActive() {
    // A plain screen or a covered popup changes nothing here. When B covers A, A's hide arrives
    // with B on top and returns, so A stays in the stack; B's later hide pops B and shows A again.
    if (!isPopup || s_ActivePopups.empty() || s_ActivePopups.back().Get() != this) return;
    s_ActivePopups.pop_back();
    std::erase_if(s_ActivePopups, [](const engine::Ref<BaseScreen>& r) { return !r; });
    if (!s_ActivePopups.empty()) s_ActivePopups.back()->showScreen(nullptr);
}

void BaseScreen::showWindowOnly(Action complete) {
    GetGameObject()->SetActive(true);
    popWindow(std::move(complete));
}

void BaseScreen::showPopup(Action complete) { popWindow(std::move(complete)); }

void BaseScreen::popWindow(Action complete) {
    // Also cancels a full show still waiting for a covered popup, which would otherwise restart
    // the animation later.
    ++mOpGeneration;
    mHiding = false;
    mShowSeq.Kill();
    mShowSeq = {};
    engine::RectTransform* window = windowRt.Get();
    if (!window) {
        if (complete) complete();
        return;
    }
    window->SetLocalScale({0, 0, 0});
    mShowSeq = engine::Tweens::Sequence();
    mShowSeq.Append(engine::Tweens::Scale(window, 1.0f, kShowScale).SetEase(Ease::OutBack))
        .SetLink(Id())
        .OnComplete([this, complete = std::move(complete)] {
            mShowSeq = {};
            if (complete) complete();
        });
}

void BaseScreen::hideWindowOnly(Action complete) {
    ++mOpGeneration;
    mShowSeq.Kill();
    mShowSeq = {};
    engine::RectTransform* window = windowRt.Get();
    if (!window) {
        if (complete) complete();
        return;
    }
    mShowSeq = engine::Tweens::Sequence();
    mShowSeq.Append(engine::Tweens::Scale(window, 0.0f, kHideScale).SetEase(Ease::InCubic))
        .SetLink(Id())
        .OnComplete([this, complete = std::move(complete)] {
            mShowSeq = {};
            if (complete) complete();
        });
}

void BaseScreen::ResetClassState() {
    ClearActivePopups();
    s_CurrentScreenType = ScreenTypes::Other;
}

// The engine's reset (tests, tools) forgets the popup stack and the current screen.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&BaseScreen::ResetClassState);

}  // namespace brenlow::ui
