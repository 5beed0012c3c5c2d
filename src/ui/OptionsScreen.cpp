#include "ui/OptionsScreen.h"

#include "engine/ui/Button.h"

namespace brenlow::ui {

void OptionsScreen::OnScreenCreated() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Add(this, &OptionsScreen::onClose);
}

void OptionsScreen::OnScreenDestroyed() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Remove(this, &OptionsScreen::onClose);
}

}  // namespace brenlow::ui
