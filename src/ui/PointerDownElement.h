#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/events/OwnedEvent.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PointerEventData.h"

namespace brenlow::ui {

/// An on-screen area that reports a finger going down on it, moving while it is down, and lifting
/// again (the drawing area of a level). Its object needs a raycast-target graphic (an image, possibly
/// fully transparent) to be hit.
///
/// Each report carries the pointer as the event system saw it (position, pointer id, press
/// position, movement), so a listener follows a stroke from these reports alone: down, every
/// movement in the order it happened (several within one frame included), up.
///
/// While not interactable it reports nothing (its graphic still catches the touch); turning it off
/// during a press reports that press's release at once, so every listener ends what it started.
class PointerDownElement : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IInitializePotentialDragHandler,
                           public engine::IDragHandler {
public:
    /// The pointer handed to listeners.
    using Pointer = const engine::PointerEventData&;

    /// Raised when a pointer goes down on this area.
    engine::OwnedEvent<PointerDownElement, Pointer> OnDownEvent;
    /// Raised whenever a pointer that went down on this area moves, wherever it is then, until it lifts.
    engine::OwnedEvent<PointerDownElement, Pointer> OnDragEvent;
    /// Raised when a pointer that went down on this area lifts, wherever it is then.
    engine::OwnedEvent<PointerDownElement, Pointer> OnUpEvent;

    /// Switches the reports on or off (on at first); going off releases the presses in progress.
    void SetInteractable(bool interactable);
    /// True while the area reports.
    bool Interactable() const { return mInteractable; }

    /// Called by the event system.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Called by the event system.
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// Called by the event system: a stroke follows the finger from its first movement, with no threshold.
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    /// Called by the event system.
    void OnDrag(engine::PointerEventData& eventData) override;

private:
    engine::PointerEventData* pressed(int pointerId);

    bool mInteractable = true;
    // The presses reported and not yet released, each as last reported.
    std::vector<engine::PointerEventData> mPressed;
};

}  // namespace brenlow::ui
