#include "ui/DailyHintScreen.h"

#include "engine/ui/Button.h"

namespace brenlow::ui {

void DailyHintScreen::OnScreenCreated() {
    if (engine::Button* b = getBtn.Get()) b->onClick.Add(this, &DailyHintScreen::onGet);
}

void DailyHintScreen::OnScreenDestroyed() {
    if (engine::Button* b = getBtn.Get()) b->onClick.Remove(this, &DailyHintScreen::onGet);
}

void DailyHintScreen::onGet() {
    Action callback = std::move(mGetCallback);
    mGetCallback = nullptr;
    hideScreen(std::move(callback));
}

}  // namespace brenlow::ui
