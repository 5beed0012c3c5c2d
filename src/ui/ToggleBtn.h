#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"

namespace engine {
class Button;
}

namespace brenlow::ui {

/// An on/off switch made of two faces, one visible at a time: `OnBtn` while on, `OffBtn` while off.
/// A tap on the visible face flips the value and raises OnValueChangedEvent; SetValue flips it silently.
class ToggleBtn : public engine::Behaviour {
public:
    /// The face shown while on; a tap on it switches off.
    engine::Ref<engine::Button> OnBtn;
    /// The face shown while off; a tap on it switches on.
    engine::Ref<engine::Button> OffBtn;
    /// The value.
    bool IsOn = false;

    /// Raised with the new value after a tap changed it.
    engine::OwnedEvent<ToggleBtn, bool> OnValueChangedEvent;

    /// Sets the value and shows its face; raises nothing.
    void SetValue(bool val);
    /// Locks (true) or unlocks both faces; while locked the faces stay as they are.
    void Deactivate(bool deactivate);
    /// True while locked.
    bool IsDeactivated() const { return mIsDeactivated; }

protected:
    void Awake() override;

private:
    void onOnClick();
    void onOffClick();
    void refresh();

    bool mIsDeactivated = false;
    engine::EventConnection mOnClick;
    engine::EventConnection mOffClick;
};

}  // namespace brenlow::ui
