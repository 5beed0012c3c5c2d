#pragma once

#include "engine/core/Behaviour.h"
#include "engine/events/OwnedEvent.h"
#include "engine/ui/IPointerClickHandler.h"

namespace brenlow::ui {

/// Reports every completed tap on its object, whether or not the button there is interactable (the
/// rate popup counts taps on its stars this way).
class ButtonHandleClick : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    /// Raised on every completed tap (down and up on this object).
    engine::OwnedEvent<ButtonHandleClick> OnClickEvent;

    /// Called by the event system.
    void OnPointerClick(engine::PointerEventData& eventData) override;
};

}  // namespace brenlow::ui
