/*
 * Stores an on/off state, mirrors it into the graphic and, on turning on, has the group switch the
 * others off before raising its own event.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == mIsOn) {
        RefreshGraphic();
        return;
    }
    mIsOn = on;
    RefreshGraphic();
    if (on) {
        // The others raise their off events here even when notify is false for this toggle.
        if (ToggleGroup* g = group.Get()) g->NotifyToggleOn(this);
    }
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* g = group.Get();
    if (mIsOn && g && !g->allowSwitchOff) return;
    SetIsOn(!mIsOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) {
        if (g->Enabled() != mIsOn) g->SetEnabled(mIsOn);
    }
}

}  // namespace engine
