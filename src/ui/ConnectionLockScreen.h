#pragma once

#include "engine/core/Ref.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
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
