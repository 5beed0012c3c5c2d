#include "ui/InfoPopupScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace brenlow::ui {

void InfoPopupScreen::OnScreenCreated() {
    if (engine::Button* b = okBtn.Get()) b->onClick.Add(this, &InfoPopupScreen::onOk);
}

void InfoPopupScreen::OnScreenDestroyed() {
    if (engine::Button* b = okBtn.Get()) b->onClick.Remove(this, &InfoPopupScreen::onOk);
}

void InfoPopupScreen::Show(const std::string& titletext, const std::string& descriptiontext, Action onHideComplete) {
    if (engine::Text* t = titleText.Get()) t->SetText(titletext);
    if (engine::Text* t = descrText.Get()) t->SetText(descriptiontext);
    mOnHideComplete = std::move(onHideComplete);
    showScreen(nullptr);
}

void InfoPopupScreen::onOk() { hideScreen(mOnHideComplete); }

}  // namespace brenlow::ui
