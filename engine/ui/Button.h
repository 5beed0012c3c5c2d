#pragma once

#include "engine/events/EventSource.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A control that raises `onClick` when clicked while interactable. Components beside it on the same
/// object still receive the pointer down and up when it is not interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    /// Raised on every click while the button is active, enabled and interactable; code may raise it
    /// too, to press the button on purpose (tests, tools).
    EventSource<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
