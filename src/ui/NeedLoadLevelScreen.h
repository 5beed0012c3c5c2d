#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "ui/ConnectionLockScreen.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The need-load popup with two forms. The download form holds the level loop while the next level's
/// scene must be fetched (each OK tap is one attempt, driven by the scene loader). The lock form holds
/// the level loop while the device is offline once the connectivity lock applies, until a re-check
/// started by OK finds the network; the stored key makes the lock survive a restart.
class NeedLoadLevelScreen : public ConnectionLockScreen {
public:
    /// The two forms.
    enum class PopupTypes { DLC = 0, Fake = 1 };
    /// A corner button of older layouts: it does what OK does, as the popup is left only through its action.
    engine::Ref<engine::Button> closeBtn;
    /// The title label (set per form).
    engine::Ref<engine::Text> titleText;
    /// The body label (set per form).
    engine::Ref<engine::Text> descrText;

    /// The popup's parts as built by Build, for either screen.
    struct Parts {
        engine::GameObject* root = nullptr;       ///< inactive popup root (dimmer and window)
        engine::Image* dimmer = nullptr;          ///< the full-screen dimmer
        engine::RectTransform* window = nullptr;  ///< the rounded window
        engine::Text* title = nullptr;            ///< title label
        engine::Text* descr = nullptr;            ///< body label
        engine::Button* ok = nullptr;             ///< the OK button
    };
    /// Builds a popup in the game's look (dimmer, rounded window, title, icon, body, primary OK button)
    /// under `canvasRoot`, inactive and with no screen component yet.
    static Parts BuildPopupParts(engine::Transform* canvasRoot, const std::string& name);
    /// Builds the need-load popup under `canvasRoot` (a full-screen rect of the 1080×1920 canvas).
    static NeedLoadLevelScreen* Build(engine::Transform* canvasRoot);

    /// Download form: keeps `okClickCallback` for OK, shows the popup and reports check_internet_popup.
    void ShowForDLC(Action okClickCallback);
    /// Lock form: while the lock applies and the network is down, stores the lock and shows the popup,
    /// calling `onHideComplete` once a re-check finds the network; otherwise calls it at once.
    void ShowFake(Action onHideComplete);
    /// Keeps `okClickCallback` for OK and pops the window in again (download form).
    void ShowWindowOnly(Action okClickCallback);
    /// Shrinks the window away; the dimmer stays.
    void HideWindowOnly(Action complete) { hideWindowOnly(std::move(complete)); }
    /// Hides the whole popup.
    void Hide(Action complete) { hideScreen(std::move(complete)); }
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
    bool mWired = false;
};

}  // namespace brenlow::ui
