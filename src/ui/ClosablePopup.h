#pragma once

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/BaseScreen.h"

namespace engine {
class Button;
}

namespace brenlow::ui {

/// A popup with a close button ("Close" in the window's corner): the button, and the platform's back
/// action while the popup is on top, hide the popup through the popup stack. Popups that do more on close (report, remember a choice) override OnCloseClick.
class ClosablePopup : public BaseScreen {
public:
    /// Closes the popup.
    engine::Ref<engine::Button> closeBtn;

    /// Shows the popup through the popup stack.
    virtual void Show(Action complete) { showScreen(std::move(complete)); }
    /// Hides the popup.
    void Hide(Action complete) { hideScreen(std::move(complete)); }
    /// The back action closes it as its close button does.
    bool OnBackAction() override {
        OnCloseClick();
        return true;
    }

protected:
    /// The close button's tap: hides the popup.
    virtual void OnCloseClick() { hideScreen(nullptr); }
    /// Called once when the popup is created, after the close button is wired.
    virtual void OnPopupCreated() {}
    /// Called when the popup is destroyed.
    virtual void OnPopupDestroyed() {}

    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() final;
    void OnScreenDestroyed() final;

private:
    void onClose() { OnCloseClick(); }

    engine::EventConnection mCloseClick;
};

}  // namespace brenlow::ui
