/*
 * Passes the event system's click on to OnClickEvent, ignoring the pointer data.
 */
#include "ui/ButtonHandleClick.h"

namespace brenlow::ui {

void ButtonHandleClick::OnPointerClick(engine::PointerEventData& /*eventData*/) { OnClickEvent.Invoke(); }

}  // namespace brenlow::ui
