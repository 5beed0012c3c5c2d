#include "ui/RateGameScreen.h"

#include "engine/ui/Button.h"

namespace brenlow::ui {

void RateGameScreen::OnScreenCreated() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Add(this, &RateGameScreen::onClose);
}

void RateGameScreen::OnScreenDestroyed() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Remove(this, &RateGameScreen::onClose);
}

}  // namespace brenlow::ui
