#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class Button;
class GameObject;
class Toggle;
}  // namespace engine

namespace brenlow::debug {

/// The interface-hiding panel of development builds, for clean screen recordings: switches that hide
/// the hint button with the settings gear, the hint prompt, and the level caption (each faded out by
/// a canvas group on it, which must be none of its own). What it hides stays hidden after the panel
/// closes, until switched back on.
class DebugDisableOptionsPanel : public engine::Behaviour {
public:
    /// The live panel, or null.
    static DebugDisableOptionsPanel* sInstance;

    /// Shows or hides the hint button and the settings gear.
    engine::Ref<engine::Toggle> tgUI;
    /// Shows or hides the description (the hint prompt).
    engine::Ref<engine::Toggle> tgDescr;
    /// Shows or hides the level caption.
    engine::Ref<engine::Toggle> tgLevel;
    /// The hint button.
    engine::Ref<engine::GameObject> hintBtnGO;
    /// The settings gear.
    engine::Ref<engine::GameObject> settingsPanelGO;
    /// The description text (the hint prompt's panel).
    engine::Ref<engine::GameObject> descrTextGO;
    /// The level caption.
    engine::Ref<engine::GameObject> levelTextGO;
    /// Closes the panel.
    engine::Ref<engine::Button> closeBtn;

    /// The interface switch (hint button and gear shown).
    bool UIEnabled() const { return mUIEnabled; }
    /// The description switch.
    bool DescriptionEnabled() const { return mDesctiptionEnabled; }
    /// The level caption switch.
    bool LevelEnabled() const { return mLevelEnabled; }

    /// Sets the interface switch and shows or hides the hint button and the gear.
    void SetUIEnabled(bool enabled);
    /// Sets the description switch and shows or hides the hint prompt.
    void SetDescriptionEnabled(bool enabled);
    /// Sets the level caption switch and shows or hides the caption.
    void SetLevelEnabled(bool enabled);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Close();

    bool mUIEnabled = true;
    bool mDesctiptionEnabled = true;
    bool mLevelEnabled = true;
    engine::EventConnection mUIChange, mDescrChange, mLevelChange, mClose;
};

}  // namespace brenlow::debug
