#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/IBackActionHandler.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace brenlow::ui {

class SettingsBtn;
class SettingsSlidePanel;
class ToggleBtn;

/// The in-game settings: the gear in the top panel spins and slides a card with a switch for each row
/// of SettingsSwitches (sound, music, vibration, …) and the privacy and social links out from under
/// the top panel; the gear, a tap beside the card or the back action (through the canvas's
/// BackActionRouter, when no popup is open) slide it away again.
class SettingsPanel : public engine::Behaviour, public IBackActionHandler {
public:
    /// Whether the card is out.
    enum class States { Closed = 0, Opened = 1 };

    /// The gear.
    engine::Ref<SettingsBtn> settingsBtn;
    /// The sliding card.
    engine::Ref<SettingsSlidePanel> settingsSlidePanel;
    /// One switch per SettingsSwitches row, in its order (soundsToggle, musicToggle, vibroToggle, …).
    std::vector<engine::Ref<ToggleBtn>> toggles;
    /// Opens the privacy policy page.
    engine::Ref<engine::Button> privacyBtn;
    /// Catches a tap beside the open card; active only while the card is out.
    engine::Ref<engine::Button> dismissBtn;
    /// The card's rectangle, sized to the switches offered.
    engine::Ref<engine::RectTransform> cardRt;
    /// Spin and slide time in seconds.
    float slideDur = 0.3f;

    /// Builds the panel under `canvas`: the catcher and, under the top panel, the masked card.
    static SettingsPanel* Build(engine::Transform* canvas, const std::string& object);
    /// Makes `gear` the panel's gear (before the canvas wakes).
    void AttachGear(engine::Button* gear);

    /// The state.
    States CurState() const { return mCurState; }
    /// True while the gear spins (taps on it do nothing then).
    bool IsAnimating() const;
    /// The switch whose object is `object`, or null.
    ToggleBtn* Toggle(const std::string& object) const;

    /// Slides the card away when it is out; false when it is not.
    bool OnBackAction() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void onGearClick();
    void onDismissClick();
    void openClose();
    engine::Routine openCloseRoutine();
    void refreshToggles();
    void layoutCard();
    void onToggle(std::size_t index, bool on);
    void openPrivacy();

    States mCurState = States::Closed;
    engine::RoutineHandle mRoutine;
    engine::EventConnection mGearClick;
    engine::EventConnection mDismissClick;
    engine::EventConnection mPrivacyClick;
    std::vector<engine::EventConnection> mToggleChanged;
};

}  // namespace brenlow::ui
