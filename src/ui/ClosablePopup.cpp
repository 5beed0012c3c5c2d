/*
 * Connects the close button and then calls OnPopupCreated, the hook for subclasses, since
 * OnScreenCreated is final.
 */
#include "ui/ClosablePopup.h"

#include "engine/ui/Button.h"

namespace brenlow::ui {

void ClosablePopup::OnScreenCreated() {
    if (engine::Button* b = closeBtn.Get()) mCloseClick = b->onClick.Connect(this, &ClosablePopup::onClose);
    OnPopupCreated();
}

void ClosablePopup::OnScreenDestroyed() { OnPopupDestroyed(); }

}  // namespace brenlow::ui
