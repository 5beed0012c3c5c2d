#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "ui/ClosablePopup.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace brenlow::ui {

class ToggleBtn;

/// The settings popup: the sound, music and vibration switches as they are stored, of which only
/// vibration can be changed here, the privacy policy link and the close button ("Close", the popup's
/// OK). Showing and closing it report popup_show.
class OptionsScreen : public ClosablePopup {
public:
    /// The sound switch ("SoundsToggle"), shown locked.
    engine::Ref<ToggleBtn> soundsToggle;
    /// The music switch ("MusicToggle"), shown locked.
    engine::Ref<ToggleBtn> musicToggle;
    /// The vibration switch ("VibroToggle").
    engine::Ref<ToggleBtn> vibroToggle;
    /// Opens the privacy policy page ("PrivacyButton").
    engine::Ref<engine::Button> policyPrivacyBtn;
    /// The debug panel's opener, hidden whenever the popup shows; optional.
    engine::Ref<engine::GameObject> debugPanel;

    /// Builds the popup under `canvas`, inactive.
    static OptionsScreen* Build(engine::Transform* canvas, const std::string& object);

    /// Shows the popup with the switches as they are stored.
    void Show(Action complete) override;

protected:
    void OnPopupCreated() override;
    void OnCloseClick() override;

private:
    void onVibroChanged(bool on);
    void openPrivacy();

    engine::EventConnection mVibroChanged;
    engine::EventConnection mPrivacyClick;
};

}  // namespace brenlow::ui
