#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/ConnectionLockScreen.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// A separate screen with the connectivity lock alone: while the lock applies and the device is
/// offline it stores the lock and holds its caller until a re-check started by OK finds the network.
/// The level loop uses the need-load popup's lock form; this screen serves other callers.
class CheckInternetWarningScreen : public ConnectionLockScreen {
public:
    /// Builds the screen (title, no-connection icon, text, "OkButton") under `canvas` in the need-load
    /// popup's look, inactive.
    static CheckInternetWarningScreen* Build(engine::Transform* canvas, const std::string& object);

    /// The lock: shows the screen and calls `onHideComplete` once the network is found, or calls it at
    /// once when the lock does not apply or the network is up.
    void Show(Action onHideComplete) { showLock(std::move(onHideComplete)); }

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;
    void OnScreenDestroyed() override;

private:
    void onOKClick() { recheckLock(); }

    engine::EventConnection mOkClick;
};

}  // namespace brenlow::ui
