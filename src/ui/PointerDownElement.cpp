#include "ui/PointerDownElement.h"

namespace brenlow::ui {

void PointerDownElement::OnPointerDown(engine::PointerEventData& eventData) { OnDownEvent.Invoke(eventData); }

void PointerDownElement::OnPointerUp(engine::PointerEventData& eventData) { OnUpEvent.Invoke(eventData); }

void PointerDownElement::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void PointerDownElement::OnDrag(engine::PointerEventData& eventData) { OnDragEvent.Invoke(eventData); }

}  // namespace brenlow::ui
