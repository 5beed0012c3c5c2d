#include "ui/PointerDownElement.h"

namespace brenlow::ui {

void PointerDownElement::OnPointerDown(engine::PointerEventData& /*eventData*/) { OnDownEvent.Invoke(); }

void PointerDownElement::OnPointerUp(engine::PointerEventData& /*eventData*/) { OnUpEvent.Invoke(); }

}  // namespace brenlow::ui
