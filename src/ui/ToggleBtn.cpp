/*
 * Keeps one bool and two button faces in step: a tap or SetValue writes IsOn, then refresh shows
 * the face that matches it and hides the other.
 */
#include "ui/ToggleBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace brenlow::ui {

void ToggleBtn::Awake() {
    if (engine::Button* on = OnBtn.Get()) mOnClick = on->onClick.Connect(this, &ToggleBtn::onOnClick);
    if (engine::Button* off = OffBtn.Get()) mOffClick = off->onClick.Connect(this, &ToggleBtn::onOffClick);
    refresh();
}

void ToggleBtn::onOnClick() {
    IsOn = false;
    refresh();
    // Raised last, so listeners already find IsOn changed and refresh done.
    OnValueChangedEvent.Invoke(IsOn);
}

void ToggleBtn::onOffClick() {
    IsOn = true;
    refresh();
    OnValueChangedEvent.Invoke(IsOn);
}

void ToggleBtn::refresh() {
    // A locked switch still takes a new IsOn from SetValue; only its faces are left alone.
    if (mIsDeactivated) return;
    if (engine::Button* on = OnBtn.Get()) on->GetGameObject()->SetActive(IsOn);
    if (engine::Button* off = OffBtn.Get()) off->GetGameObject()->SetActive(!IsOn);
}

void ToggleBtn::SetValue(bool val) {
    IsOn = val;
    refresh();
}

void ToggleBtn::Deactivate(bool deactivate) {
    if (engine::Button* on = OnBtn.Get()) on->SetInteractable(!deactivate);
    if (engine::Button* off = OffBtn.Get()) off->SetInteractable(!deactivate);
    mIsDeactivated = deactivate;
}

}  // namespace brenlow::ui
