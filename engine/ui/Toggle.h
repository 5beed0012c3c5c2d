#pragma once

#include "engine/events/OwnedEvent.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

/// An on/off control: a click flips it (within its group's rule), its graphic is shown only while on,
/// and `onValueChanged` reports every change.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// The graphic shown while on (a check mark); optional.
    Ref<Graphic> graphic;
    /// The group keeping one toggle on; optional.
    Ref<ToggleGroup> group;
    /// Raised with the new state on every change.
    OwnedEvent<Toggle, bool> onValueChanged;

    /// The state.
    bool IsOn() const { return mIsOn; }
    /// Sets the state; `notify` raises onValueChanged when it changes.
    void SetIsOn(bool on, bool notify = true);
    /// Sets the state without raising the event (prefab field).
    void SetIsOnWithoutNotify(bool on) { SetIsOn(on, false); }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void RefreshGraphic();
    bool mIsOn = true;
};

}  // namespace engine
