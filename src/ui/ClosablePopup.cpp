#include "ui/ClosablePopup.h"

#include "engine/ui/Button.h"

namespace brenlow::ui {

void ClosablePopup::OnScreenCreated() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Add(this, &ClosablePopup::onClose);
    OnPopupCreated();
}

void ClosablePopup::OnScreenDestroyed() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Remove(this, &ClosablePopup::onClose);
    OnPopupDestroyed();
}

}  // namespace brenlow::ui
