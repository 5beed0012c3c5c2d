/*
 * Builds the popup and routes its button into the callback given to Show. Show stores that
 * callback and runs it at once; a click on the button records the choice in the saved preferences,
 * runs the same callback and then reports the accept. HideScreen reports a close only when the
 * popup was active.
 */
#include "ui/ATTContextScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "services/ATTManager.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

using Analytics = analytics::gameevents::GameEventsAnalyticsManager;

ATTContextScreen* ATTContextScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<ATTContextScreen>(canvas, object, {888, 760}, window);
    screen->backFadeValue = 0.68f;
    L::PopupTitle(window, L::Loca("key_att_title"), 80);
    L::PopupBody(window, L::Loca("key_att_descr"), 60, 260);
    screen->nextBtn = L::BottomButton(window, "ContinueButton", L::Loca("key_att_next"));
    return screen;
}

void ATTContextScreen::OnScreenCreated() {
    if (engine::Button* b = nextBtn.Get()) mNextClick = b->onClick.Connect(this, &ATTContextScreen::onNext);
}

void ATTContextScreen::Show(Action onNextClickCallback) {
    mOnNextClickCallback = std::move(onNextClickCallback);
    if (mOnNextClickCallback) mOnNextClickCallback();
}

void ATTContextScreen::onNext() {
    // The flag is written and saved before the callback runs, so whatever the callback starts
    // already finds it set.
    engine::PlayerPrefs::SetInt(services::ATTManager::SAVEDATA_ATT_NEXT_CLICKED, 1);
    engine::PlayerPrefs::Save();
    if (mOnNextClickCallback) mOnNextClickCallback();
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::ATT, Analytics::PopupShowStatus::accept);
}

void ATTContextScreen::HideScreen(Action complete) {
    // An inactive popup has nothing to animate: complete runs inside this call and no close event
    // is sent.
    if (!GetGameObject()->ActiveSelf()) {
        if (complete) complete();
        return;
    }
    hideScreen(std::move(complete));
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::ATT, Analytics::PopupShowStatus::close);
}

}  // namespace brenlow::ui
