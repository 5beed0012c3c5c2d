#include "ui/PointerDownElement.h"

#include <algorithm>

namespace brenlow::ui {

engine::PointerEventData* PointerDownElement::pressed(int pointerId) {
    auto it = std::find_if(mPressed.begin(), mPressed.end(),
                           [pointerId](const engine::PointerEventData& p) { return p.pointerId == pointerId; });
    return it == mPressed.end() ? nullptr : &*it;
}

void PointerDownElement::SetInteractable(bool interactable) {
    if (mInteractable == interactable) return;
    mInteractable = interactable;
    if (interactable) return;
    // Released one at a time and taken out first, so a listener that switches the area again sees a
    // consistent list.
    while (!mPressed.empty()) {
        engine::PointerEventData last = mPressed.back();
        mPressed.pop_back();
        OnUpEvent.Invoke(last);
    }
}

void PointerDownElement::OnPointerDown(engine::PointerEventData& eventData) {
    if (!mInteractable) return;
    if (engine::PointerEventData* p = pressed(eventData.pointerId)) {
        *p = eventData;
    } else {
        mPressed.push_back(eventData);
    }
    OnDownEvent.Invoke(eventData);
}

void PointerDownElement::OnPointerUp(engine::PointerEventData& eventData) {
    if (!mInteractable) return;
    // Taken out before the report, so a listener that switches the area off does not release it twice.
    std::erase_if(mPressed, [&](const engine::PointerEventData& p) { return p.pointerId == eventData.pointerId; });
    OnUpEvent.Invoke(eventData);
}

void PointerDownElement::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void PointerDownElement::OnDrag(engine::PointerEventData& eventData) {
    if (!mInteractable) return;
    if (engine::PointerEventData* p = pressed(eventData.pointerId)) *p = eventData;
    OnDragEvent.Invoke(eventData);
}

}  // namespace brenlow::ui
