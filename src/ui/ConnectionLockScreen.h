#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace brenlow::ui {

/// What the two popups that carry the connectivity lock share (the need-load popup's lock form and the
/// connection warning screen): the lock rule, the stored lock, and the re-check started by OK that lets
/// the caller go on once the network is found.
class ConnectionLockScreen : public BaseScreen {
public:
    /// 1 while a lock has been shown and not yet lifted by a successful check.
    static constexpr const char* SAVEDATA_WAS_LOCKED = "savedata_internetcheck_was_locked";

    /// The popup's action button (OK).
    engine::Ref<engine::Button> okBtn;

    /// True when the lock applies now: the feature is on, a lock is stored or the session's solved
    /// levels reached the allowance, and the install date lies StartAfterSeconds or more behind.
    static bool LockApplies();

protected:
    /// The window size both lock popups share.
    static constexpr engine::Vector2 kWindowSize{888, 860};
    /// The labels of the lock look, for the popup to fill.
    struct LockLook {
        engine::Text* title = nullptr;  ///< the title label
        engine::Text* descr = nullptr;  ///< the body label
    };
    /// Lays out the look both lock popups share in `window` (title, no-connection icon, body and the
    /// "OkButton", which becomes `screen`'s okBtn).
    static LockLook BuildLockLook(ConnectionLockScreen& screen, engine::GameObject* window);

    /// While the lock applies and the network is down: stores the lock, lets the popup prepare its lock
    /// form and shows it, calling `onHideComplete` once a re-check finds the network. Otherwise clears
    /// a stored lock and calls `onHideComplete` at once.
    void showLock(Action onHideComplete);
    /// OK in the lock: hides the window, shows the preloader and probes the network now.
    void recheckLock();
    /// Drops the probe subscription (call from OnScreenDestroyed).
    void stopLockRecheck();
    /// Sets the lock form's texts before it is shown (nothing by default).
    virtual void prepareLockForm() {}

private:
    void onInternetChecked(bool connected);

    Action mOnHideComplete;
};

}  // namespace brenlow::ui
