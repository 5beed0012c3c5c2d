/*
 * Shrinks the target on a press and restores it on release, with mShrunk remembering that a press
 * still has to be undone. A new scale tween replaces the running one.
 */
#include "ui/ButtonAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"

namespace brenlow::ui {

void ButtonAnim::Awake() {
    if (!targetBtn) targetBtn = GetComponent<engine::Button>();
}

engine::Transform* ButtonAnim::target() const {
    if (engine::Transform* t = targetTransform.Get()) return t;
    return GetTransform();
}

bool ButtonAnim::interactable() const {
    // Without a button this is false, so a press does nothing.
    const engine::Button* btn = targetBtn.Get();
    return btn && btn->IsInteractable();
}

void ButtonAnim::scaleTo(float scale) {
    mSeq.Kill();
    mSeq = engine::Tweens::Scale(target(), scale, kDuration).SetEase(engine::Ease::InOutSine);
}

void ButtonAnim::OnPointerDown(engine::PointerEventData&) {
    if (!interactable()) return;
    mShrunk = true;
    scaleTo(pointerDownSizeScale);
}

void ButtonAnim::OnPointerUp(engine::PointerEventData&) {
    // A press that shrank the target is undone even if the button was locked meanwhile.
    if (!mShrunk && !interactable()) return;
    scaleTo(1.0f);
    // Cleared only at full size, so a disable during the 0.05 second return still resets the
    // scale.
    mSeq.OnComplete([this] { mShrunk = false; });
}

void ButtonAnim::OnDisable() {
    // A button hidden while held (its popup closed under the finger) comes back at its full size.
    if (!mShrunk) return;
    mSeq.Kill();
    mSeq = {};
    mShrunk = false;
    if (engine::Transform* t = target()) t->SetLocalScale({1, 1, 1});
}

}  // namespace brenlow::ui
