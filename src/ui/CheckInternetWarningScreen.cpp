#include "ui/CheckInternetWarningScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "services/InternetChecker.h"
#include "ui/NeedLoadLevelScreen.h"

namespace brenlow::ui {

using services::InternetChecker;

CheckInternetWarningScreen* CheckInternetWarningScreen::Build(engine::Transform* canvasRoot) {
    NeedLoadLevelScreen::Parts parts = NeedLoadLevelScreen::BuildPopupParts(canvasRoot, "CheckInternetWarningPopup");
    parts.title->SetText(localization::LocalizationManager::GetLoca("key_info_title"));
    parts.descr->SetText(localization::LocalizationManager::GetLoca(InternetChecker::kNoInternetKey));
    auto* screen = parts.root->AddComponent<CheckInternetWarningScreen>();
    screen->backgroundFaderImg = parts.dimmer;
    screen->windowRt = parts.window;
    screen->isPopup = true;
    screen->backFadeValue = 0.55f;
    screen->okBtn = parts.ok;
    return screen;
}

void CheckInternetWarningScreen::OnScreenCreated() {
    if (engine::Button* b = okBtn.Get()) b->onClick.Add(this, &CheckInternetWarningScreen::onOKClick);
}

void CheckInternetWarningScreen::OnScreenDestroyed() {
    if (engine::Button* b = okBtn.Get()) b->onClick.Remove(this, &CheckInternetWarningScreen::onOKClick);
    stopLockRecheck();
}

}  // namespace brenlow::ui
