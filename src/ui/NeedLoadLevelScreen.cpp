#include "ui/NeedLoadLevelScreen.h"

#include "engine/ui/Button.h"

namespace brenlow::ui {

void NeedLoadLevelScreen::OnScreenCreated() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Add(this, &NeedLoadLevelScreen::onClose);
}

void NeedLoadLevelScreen::OnScreenDestroyed() {
    if (engine::Button* b = closeBtn.Get()) b->onClick.Remove(this, &NeedLoadLevelScreen::onClose);
}

}  // namespace brenlow::ui
