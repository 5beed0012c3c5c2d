#include "ui/CheckInternetWarningScreen.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "services/InternetChecker.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"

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
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(this, &CheckInternetWarningScreen::onInternetChecked);
}

void CheckInternetWarningScreen::Show(Action onHideComplete) {
    if (NeedLoadLevelScreen::LockApplies()) {
        if (!InternetChecker::InternetAvailable()) {
            engine::PlayerPrefs::SetInt(SAVEDATA_WAS_LOCKED, 1);
            engine::PlayerPrefs::Save();
            mOnHideComplete = std::move(onHideComplete);
            if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
            showScreen(nullptr);
            return;
        }
        engine::PlayerPrefs::DeleteKey(SAVEDATA_WAS_LOCKED);
        engine::PlayerPrefs::Save();
    }
    if (onHideComplete) onHideComplete();
}

void CheckInternetWarningScreen::onOKClick() {
    if (engine::Button* b = okBtn.Get()) b->SetInteractable(false);
    hidePopup([this] {
        if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Show(0, -1);
        InternetChecker::OnInternetConnectionCheckedEvent.Remove(this, &CheckInternetWarningScreen::onInternetChecked);
        if (!InternetChecker::instance) {
            onInternetChecked(InternetChecker::InternetAvailable());
            return;
        }
        InternetChecker::OnInternetConnectionCheckedEvent.Add(this, &CheckInternetWarningScreen::onInternetChecked);
        InternetChecker::CheckInternetConnectionImmediate();
    });
}

void CheckInternetWarningScreen::onInternetChecked(bool connected) {
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(this, &CheckInternetWarningScreen::onInternetChecked);
    if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Hide(nullptr);
    if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
    if (connected) {
        engine::PlayerPrefs::DeleteKey(SAVEDATA_WAS_LOCKED);
        engine::PlayerPrefs::Save();
        Action done = std::move(mOnHideComplete);
        mOnHideComplete = nullptr;
        hideScreen(std::move(done));
        return;
    }
    showPopup([this] {
        if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
    });
}

}  // namespace brenlow::ui
