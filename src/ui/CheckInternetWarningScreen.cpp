/*
 * Builds a popup with the shared lock look and ties its OK button to the re-check inherited from
 * ConnectionLockScreen.
 */
#include "ui/CheckInternetWarningScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/InternetChecker.h"
#include "ui/UILayout.h"

namespace brenlow::ui {

CheckInternetWarningScreen* CheckInternetWarningScreen::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    engine::GameObject* window = nullptr;
    auto* screen = L::Popup<CheckInternetWarningScreen>(canvas, object, kWindowSize, window);
    const LockLook look = BuildLockLook(*screen, window);
    // The shared look leaves both labels empty. They are filled once here, so prepareLockForm
    // needs no override.
    look.title->SetText(L::Loca("key_info_title"));
    look.descr->SetText(L::Loca(services::InternetChecker::kNoInternetKey));
    return screen;
}

void CheckInternetWarningScreen::OnScreenCreated() {
    if (engine::Button* b = okBtn.Get()) mOkClick = b->onClick.Connect(this, &CheckInternetWarningScreen::onOKClick);
}

void CheckInternetWarningScreen::OnScreenDestroyed() {
    // The probe event belongs to InternetChecker, not to this screen, so the subscription must be
    // dropped here.
    stopLockRecheck();
}

}  // namespace brenlow::ui
