/*
 * Holds the player at a popup while the lock applies and the network is down. showLock stores the
 * lock and keeps the caller's callback; OK leads to recheckLock, which hides the window, shows the
 * preloader and asks InternetChecker for a probe. The answer arrives in onInternetChecked, which
 * either clears the lock and releases the callback or brings the popup back for another try.
 */
#include "ui/ConnectionLockScreen.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Button.h"
#include "game/state/GlobalGameData.h"
#include "services/InternetChecker.h"
#include "ui/PreloaderScreen.h"
#include "ui/UILayout.h"
#include "ui/UIManager.h"

namespace brenlow::ui {

using game::GlobalGameData;
using services::InternetChecker;

ConnectionLockScreen::LockLook ConnectionLockScreen::BuildLockLook(ConnectionLockScreen& screen, engine::GameObject* window) {
    using L = UILayout;
    LockLook look;
    look.title = L::PopupTitle(window, "", 72);
    L::Picture(L::Centered(window->GetTransform(), "Icon", {0, 150}, {200, 200}), "icons/no_connection");
    look.descr = L::PopupBody(window, "", -90, 160);
    screen.okBtn = L::BottomButton(window, "OkButton", L::Loca("key_ok"));
    return look;
}

bool ConnectionLockScreen::LockApplies() {
    const auto& feature = GlobalGameData::LockGameIfNoInternetFeature();
    if (feature.Active != 1) return false;
    const bool wasLocked = engine::PlayerPrefs::GetInt(SAVEDATA_WAS_LOCKED, 0) == 1;
    // A stored lock skips the level count. Without one, an allowance of 5 lets a session with 4
    // finished levels through and stops it at 5.
    if (!wasLocked && GlobalGameData::LevelsPerSessionFinished < feature.AvailableLevelsCountPerSession) return false;
    // Even a stored lock waits for this date: with StartAfterSeconds at 86400 it applies from one
    // day after the install.
    const engine::DateTime allowedFrom =
        engine::DateTime(GlobalGameData::GetInstallDate()).AddSeconds(feature.StartAfterSeconds);
    return allowedFrom <= engine::DateTime::UtcNow();
}

void ConnectionLockScreen::showLock(Action onHideComplete) {
    if (LockApplies()) {
        if (!InternetChecker::InternetAvailable()) {
            // Written and saved before the popup appears, so quitting while it is up does not lose
            // the lock.
            engine::PlayerPrefs::SetInt(SAVEDATA_WAS_LOCKED, 1);
            engine::PlayerPrefs::Save();
            prepareLockForm();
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

void ConnectionLockScreen::recheckLock() {
    // Disabled so that a second tap cannot start another check while this one runs.
    if (engine::Button* b = okBtn.Get()) b->SetInteractable(false);
    hidePopup([this] {
        if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Show(0, -1);
        // Removing before adding keeps a single subscription, however often OK is pressed.
        InternetChecker::OnInternetConnectionCheckedEvent.Remove(this, &ConnectionLockScreen::onInternetChecked);
        if (!InternetChecker::instance) {
            // Nothing probes: the answer is the checker's optimistic default.
            onInternetChecked(InternetChecker::InternetAvailable());
            return;
        }
        // Subscribed before the probe starts, so even an answer given during the call is received.
        InternetChecker::OnInternetConnectionCheckedEvent.Add(this, &ConnectionLockScreen::onInternetChecked);
        InternetChecker::CheckInternetConnectionImmediate();
    });
}

void ConnectionLockScreen::stopLockRecheck() {
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(this, &ConnectionLockScreen::onInternetChecked);
}

void ConnectionLockScreen::onInternetChecked(bool connected) {
    // Each re-check takes one answer; later probes by the checker must not hide or show this
    // popup.
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(this, &ConnectionLockScreen::onInternetChecked);
    if (PreloaderScreen* preloader = UIManager::GetPreloaderScreen()) preloader->Hide(nullptr);
    if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
    if (connected) {
        engine::PlayerPrefs::DeleteKey(SAVEDATA_WAS_LOCKED);
        engine::PlayerPrefs::Save();
        // Taken out of the member before hiding, so the callback is released once and may itself
        // store a new one through showLock.
        Action done = std::move(mOnHideComplete);
        mOnHideComplete = nullptr;
        hideScreen(std::move(done));
        return;
    }
    // Still offline: the stored lock and mOnHideComplete are both kept, so the next OK can try
    // again.
    showPopup([this] {
        if (engine::Button* b = okBtn.Get()) b->SetInteractable(true);
    });
}

}  // namespace brenlow::ui
