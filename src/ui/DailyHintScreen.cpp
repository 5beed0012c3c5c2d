/*
 * Lays out the daily hint popup and holds one callback from Show until the get button is pressed.
 * The press passes it to hideScreen, so the hint is given after the popup has gone.
 */
#include "ui/DailyHintScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

DailyHintScreen* DailyHintScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<DailyHintScreen>(canvas, object, {888, 860}, window);
    L::PopupTitle(window, L::Loca("key_daily_hint_title"), 96);
    // Both pictures share a centre and the glow comes first, beneath the bulb; at 400 against 220
    // it shows 90 units on each side.
    L::Picture(L::Centered(window->GetTransform(), "Glow", {0, 110}, {400, 400}), "glow");
    L::Picture(L::Centered(window->GetTransform(), "Bulb", {0, 110}, {220, 220}), "icons/hint_bulb");
    L::PopupBody(window, L::Loca("key_daily_hint_descr"), -100, 120);
    screen->getBtn = L::BottomButton(window, "GetButton", L::Loca("key_daily_hint_claim"));
    return screen;
}

void DailyHintScreen::OnScreenCreated() {
    if (engine::Button* b = getBtn.Get()) mGetClick = b->onClick.Connect(this, &DailyHintScreen::onGet);
}

void DailyHintScreen::Show(Action onGetCallback) {
    mGetCallback = std::move(onGetCallback);
    DoShow(nullptr);
}

void DailyHintScreen::onGet() {
    // One hint a popup: a second press while it hides finds nothing to run.
    if (IsHiding()) return;
    // The member is emptied before the hide begins, so one Show can pay out only once.
    Action callback = std::move(mGetCallback);
    mGetCallback = nullptr;
    hideScreen(std::move(callback));
}

}  // namespace brenlow::ui
