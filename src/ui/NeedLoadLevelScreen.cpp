/*
 * Runs one popup in two forms that share its labels and OK button. mCurPopupType picks the path of
 * an OK tap: the download form calls the callback kept by the latest ShowForDLC or ShowWindowOnly,
 * any other form starts the inherited re-check. The lock form leaves the kept download callback
 * untouched.
 */
#include "ui/NeedLoadLevelScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GlobalGameData.h"
#include "services/InternetChecker.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

using game::GlobalGameData;
using services::InternetChecker;
using L = UILayout;

NeedLoadLevelScreen* NeedLoadLevelScreen::Build(engine::Transform* canvas, const std::string& object) {
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<NeedLoadLevelScreen>(canvas, object, kWindowSize, window);
    const LockLook look = BuildLockLook(*screen, window);
    screen->titleText = look.title;
    screen->descrText = look.descr;
    screen->setForm(PopupTypes::DLC);
    return screen;
}

void NeedLoadLevelScreen::OnScreenCreated() {
    if (engine::Button* b = okBtn.Get()) mOkClick = b->onClick.Connect(this, &NeedLoadLevelScreen::onOKClick);
}

void NeedLoadLevelScreen::OnScreenDestroyed() {
    stopLockRecheck();
}

// Changes the type even when a label is missing, so OK handling doesn't depend on the texts.
void NeedLoadLevelScreen::setForm(PopupTypes type) {
    mCurPopupType = type;
    if (engine::Text* t = titleText.Get())
        t->SetText(L::Loca(type == PopupTypes::DLC ? "key_need_load_level_title" : "key_info_title"));
    if (engine::Text* t = descrText.Get())
        t->SetText(L::Loca(type == PopupTypes::DLC ? "key_need_load_level_descr" : InternetChecker::kNoInternetKey));
}

void NeedLoadLevelScreen::ShowForDLC(Action okClickCallback) {
    setForm(PopupTypes::DLC);
    mOkClickCallback = std::move(okClickCallback);
    if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
    showScreen(nullptr);
    analytics::gameevents::GameEventsAnalyticsManager::SendEvent__check_internet_popup(
        GlobalGameData::Level(), InternetChecker::InternetAvailable());
}

// Sets neither the form nor the texts, so the download form must already be in place, from Build
// or ShowForDLC.
void NeedLoadLevelScreen::ShowWindowOnly(Action okClickCallback) {
    mOkClickCallback = std::move(okClickCallback);
    showWindowOnly(nullptr);
}

void NeedLoadLevelScreen::ShowFake(Action onHideComplete) {
    // Switches only the type; the texts follow when prepareLockForm calls setForm.
    mCurPopupType = PopupTypes::Fake;
    showLock(std::move(onHideComplete));
}

void NeedLoadLevelScreen::onOKClick() {
    if (mCurPopupType == PopupTypes::DLC)
        onOKDLCClick();
    else
        recheckLock();
}

void NeedLoadLevelScreen::onOKDLCClick() {
    // Kept: every tap of the same form is one more attempt.
    if (mOkClickCallback) {
        // The copy keeps the callable alive while it runs, even if it calls ShowForDLC or
        // ShowWindowOnly and so replaces the member.
        Action callback = mOkClickCallback;
        callback();
    }
}

}  // namespace brenlow::ui
