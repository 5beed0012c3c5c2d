#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "services/INeedLoadPopup.h"
#include "ui/ConnectionLockScreen.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The need-load popup with two forms. The download form holds the level loop while the next level's
/// scene must be fetched (each OK tap is one attempt, driven by the scene loader). The lock form holds
/// the level loop while the device is offline once the connectivity lock applies, until a re-check
/// started by OK finds the network; the stored key makes the lock survive a restart. The
/// downloadable-scene loader drives the download form through services::INeedLoadPopup.
class NeedLoadLevelScreen : public ConnectionLockScreen, public services::INeedLoadPopup {
public:
    using Action = BaseScreen::Action;
    /// The two forms.
    enum class PopupTypes { DLC = 0, Fake = 1 };
    /// The title label (set per form).
    engine::Ref<engine::Text> titleText;
    /// The body label (set per form).
    engine::Ref<engine::Text> descrText;

    /// Builds the popup (title, no-connection icon, text, "OkButton") in its download form under
    /// `canvas`, inactive.
    static NeedLoadLevelScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Download form: keeps `okClickCallback` for OK, shows the popup and reports check_internet_popup.
    void ShowForDLC(Action okClickCallback) override;
    /// Lock form: while the lock applies and the network is down, stores the lock and shows the popup,
    /// calling `onHideComplete` once a re-check finds the network; otherwise calls it at once.
    void ShowFake(Action onHideComplete);
    /// Keeps `okClickCallback` for OK and pops the window in again (download form).
    void ShowWindowOnly(Action okClickCallback) override;
    /// Shrinks the window away; the dimmer stays.
    void HideWindowOnly(Action complete) override { hideWindowOnly(std::move(complete)); }
    /// Hides the whole popup.
    void Hide(Action complete) override { hideScreen(std::move(complete)); }
    /// Shows the popup in its current form with no action (screen pictures).
    void Show(Action complete) { showScreen(std::move(complete)); }
    /// OK in the download form: calls the kept callback.
    void onOKDLCClick();

    /// The form in use.
    PopupTypes CurPopupType() const { return mCurPopupType; }

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    void OnScreenCreated() override;
    void OnScreenDestroyed() override;
    void prepareLockForm() override { setForm(PopupTypes::Fake); }

private:
    void onOKClick();
    void setForm(PopupTypes type);

    Action mOkClickCallback;
    PopupTypes mCurPopupType = PopupTypes::DLC;
    engine::EventConnection mOkClick;
};

}  // namespace brenlow::ui
