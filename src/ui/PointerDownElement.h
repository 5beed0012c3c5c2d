#pragma once

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace brenlow::ui {

/// An on-screen area that reports a finger going down on it and lifting again (the drawing area of a
/// level). Its object needs a raycast-target graphic (an image, possibly fully transparent) to be hit.
class PointerDownElement : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    /// Raised when the primary pointer goes down on this area.
    engine::Event<> OnDownEvent;
    /// Raised when a pointer that went down on this area lifts, wherever it is then.
    engine::Event<> OnUpEvent;

    /// Called by the event system.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Called by the event system.
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace brenlow::ui
