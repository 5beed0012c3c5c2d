/*
 * Turns the gear with a single sequence, which a new spin, a stop, disabling and destroying all
 * kill. Awake chooses what turns, so it must run before RotateAnim can spin anything.
 */
#include "ui/SettingsBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace brenlow::ui {

void SettingsBtn::Awake() {
    engine::Transform* own = GetTransform();
    engine::Transform* icon = own->Find("Icon");
    mTr = icon ? icon : own;
    if (!btn.Get()) btn = GetComponent<engine::Button>();
}

engine::Button* SettingsBtn::Btn() const { return btn.Get(); }

void SettingsBtn::RotateAnim(float dur, float degree, std::function<void()> complete) {
    mSeq.Kill();
    engine::Transform* t = mTr.Get();
    if (!t) {
        // With nothing to turn, the callback comes at once, so a caller waiting for the end is not
        // left waiting.
        if (complete) complete();
        return;
    }
    t->SetLocalEulerAngles({0, 0, 0});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::LocalRotate(t, {0, 0, degree}, dur, engine::RotateMode::FastBeyond360)
                    .SetEase(engine::Ease::Linear))
        .SetLink(Id())
        .OnComplete([complete = std::move(complete)] {
            if (complete) complete();
        });
}

void SettingsBtn::StopAnim() {
    mSeq.Kill();
    if (engine::Transform* t = mTr.Get()) t->SetLocalEulerAngles({0, 0, 0});
}

// Leaves the gear at the angle it had reached; StopAnim is what sets it back to zero.
void SettingsBtn::OnDisable() { mSeq.Kill(); }

void SettingsBtn::OnDestroy() { mSeq.Kill(); }

}  // namespace brenlow::ui
