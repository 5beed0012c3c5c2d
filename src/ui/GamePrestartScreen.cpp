/*
 * Runs the start-up cover from its first frame to its own destruction. Awake registers the
 * instance and shows the screen, Start loads the scene behind it, and others then move the bar
 * through the instance until Hide fades everything out. The fade and the bar have separate
 * sequences, so progress calls do not disturb the fade.
 */
#include "ui/GamePrestartScreen.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/routines/WaitFor.h"
#include "engine/routines/WaitFrame.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void GamePrestartScreen::Awake() {
    engine::Transform* t = GetTransform();
    // Keeps a root object alive through the scene load below; under a parent, its life depends on
    // that parent.
    if (!t->Parent()) engine::DontDestroyOnLoad(GetGameObject());
    m_instance = this;
    Show();
}

void GamePrestartScreen::Start() { StartRoutine(loadRoutine()); }

engine::Routine GamePrestartScreen::loadRoutine() {
    if (!sceneToLoad.empty()) {
        auto op = engine::SceneManager::LoadSceneAsync(sceneToLoad);
        co_await engine::WaitFor(op);
    }
    // With or without a scene to load, the bar moves to a fifth; a next value of 0 means no
    // creeping after it.
    SetProgressValue(0.2f, 0);
    co_await engine::WaitFrame();
}

void GamePrestartScreen::Show() {
    mSeq.Kill();
    mSeq = {};
    GetGameObject()->SetActive(true);
    if (engine::Image* img = backImg.Get()) img->color = BackColor;
    if (engine::CanvasGroup* group = cg.Get()) group->SetAlpha(1);
    if (engine::Slider* s = progressSlider.Get()) s->SetValue(0);
}

void GamePrestartScreen::SetProgressValue(float curVal, float nextVal) {
    mProgressSeq.Kill();
    mProgressSeq = {};
    engine::Slider* s = progressSlider.Get();
    if (!s) return;
    // The bar may have crept past the real progress. With the bar at 0.55, a call with (0.5, 0.8)
    // sets it back to 0.5 and stops there; with the bar at 0.2, the same call runs to 0.5 and then
    // creeps towards 0.8.
    if (curVal < s->Value()) {
        s->SetValue(curVal);
        return;
    }
    mProgressSeq = engine::Tweens::Sequence();
    mProgressSeq.Append(UITweens::Value(s, curVal, 0.2f).SetEase(engine::Ease::InSine));
    if (nextVal > 0 && curVal < nextVal) {
        mProgressSeq.Append(UITweens::Value(s, nextVal, 3.0f).SetEase(engine::Ease::Linear));
    }
    mProgressSeq.SetLink(Id());
}

void GamePrestartScreen::Hide(std::function<void()> complete) {
    if (m_instance.Get() == this) m_instance = nullptr;
    mSeq.Kill();
    mSeq = {};
    engine::CanvasGroup* group = cg.Get();
    auto finish = [this, complete = std::move(complete)] {
        // Cleared first, so the killAll that comes with destruction does not reach the sequence
        // that is just completing.
        mSeq = {};
        if (complete) complete();
        engine::Destroy(GetGameObject());
    };
    // Without a group there is nothing to fade, so the callback runs before Hide returns.
    if (!group) {
        finish();
        return;
    }
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(UITweens::Fade(group, 0.0f, 0.5f).SetEase(engine::Ease::Linear)).SetLink(Id()).OnComplete(std::move(finish));
}

void GamePrestartScreen::killAll() {
    mSeq.Kill();
    mSeq = {};
    mProgressSeq.Kill();
    mProgressSeq = {};
}

void GamePrestartScreen::OnDestroy() {
    killAll();
    // Covers a screen destroyed without Hide, and leaves another instance's registration alone.
    if (m_instance.Get() == this) m_instance = nullptr;
}

}  // namespace brenlow::ui
