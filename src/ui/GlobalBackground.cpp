/*
 * Switches a full-screen cover on and off, with mShowed holding the wanted state rather than what
 * is visible. Showing sets full alpha in the same call. Hiding clears the flag first and lets a
 * tween finish the job, so the object stays active for a while after IsShowed turns false.
 */
#include "ui/GlobalBackground.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

GlobalBackground* GlobalBackground::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* fader = UILayout::Stretch(canvas, object);
    fader->SetActive(false);
    UILayout::Solid(fader, UIStyle::Background(), true);
    return fader->AddComponent<GlobalBackground>();
}

void GlobalBackground::Awake() { mImg = GetComponent<engine::Image>(); }

engine::Image* GlobalBackground::Img() {
    // Looked up here as well, because the fader is built inactive and its alpha may be set before
    // Awake has run.
    if (!mImg) mImg = GetComponent<engine::Image>();
    return mImg.Get();
}

void GlobalBackground::ShowNow() {
    GetGameObject()->SetActive(true);
    SetColorAlpha(1);
    mShowed = true;
}

void GlobalBackground::Show(Action completeCallback) {
    if (!mShowed) {
        // The fader may be halfway through hiding; left running, that fade would deactivate it
        // just after it was shown.
        Kill();
        ShowNow();
    }
    if (completeCallback) completeCallback();
}

void GlobalBackground::Hide(Action completeCallback) {
    // Also taken while a fade is still running: a second Hide calls back at once and does not wait
    // for the first.
    if (!mShowed) {
        if (completeCallback) completeCallback();
        return;
    }
    Kill();
    mShowed = false;
    engine::Image* img = Img();
    if (!img) {
        GetGameObject()->SetActive(false);
        if (completeCallback) completeCallback();
        return;
    }
    mSeq = UITweens::Fade(img, 0.0f, 0.3f).SetEase(engine::Ease::Linear).OnComplete([this, cb = std::move(completeCallback)] {
        // Cleared first: deactivating below kills whatever mSeq names.
        mSeq = {};
        GetGameObject()->SetActive(false);
        if (cb) cb();
    });
}

void GlobalBackground::SetColorAlpha(float val) {
    if (engine::Image* img = Img()) img->SetAlpha(val);
}

void GlobalBackground::Kill() {
    mSeq.Kill();
    mSeq = {};
}

}  // namespace brenlow::ui
