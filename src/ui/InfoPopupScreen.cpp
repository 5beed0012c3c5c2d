/*
 * Lays out the popup and carries the caller's callback from Show to the OK press. Show stores it
 * before the screen appears, and onOk, reached from the button or the back action, passes it to
 * hideScreen.
 */
#include "ui/InfoPopupScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

InfoPopupScreen* InfoPopupScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    // Popup fills this in, so the title, body and button calls must follow it.
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<InfoPopupScreen>(canvas, object, {888, 680}, window);
    screen->titleText = L::PopupTitle(window, "");
    screen->descrText = L::PopupBody(window, "", 24, 260);
    screen->okBtn = L::BottomButton(window, "OkButton", L::Loca("key_ok"));
    return screen;
}

void InfoPopupScreen::OnScreenCreated() {
    if (engine::Button* b = okBtn.Get()) mOkClick = b->onClick.Connect(this, &InfoPopupScreen::onOk);
}

void InfoPopupScreen::Show(const std::string& titletext, const std::string& descriptiontext, Action onHideComplete) {
    if (engine::Text* t = titleText.Get()) t->SetText(titletext);
    if (engine::Text* t = descrText.Get()) t->SetText(descriptiontext);
    // Replaces the previous callback even when the new one is empty, so an earlier caller's
    // callback is not kept for this popup.
    mOnHideComplete = std::move(onHideComplete);
    showScreen(nullptr);
}

void InfoPopupScreen::onOk() { hideScreen(mOnHideComplete); }

}  // namespace brenlow::ui
