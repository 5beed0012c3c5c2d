#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class RectTransform;
}

namespace brenlow::ui {

/// Puts the top panel's two buttons where the player's hand wants them: the gear on the left and the
/// hint button on the right, or the other way round for a left-handed player (the stored switch
/// GlobalGameData::LeftHanded). Follows the switch at once while the panel stands.
class TopPanelMirror : public engine::Behaviour {
public:
    /// The gear.
    engine::Ref<engine::RectTransform> settingsButtonRT;
    /// The hint button.
    engine::Ref<engine::RectTransform> hintButtonRT;
    /// Distance of each button from its edge of the panel, reference pixels.
    float inset = 24;

    /// Places both buttons for the stored switch.
    void Apply();
    /// True while the hint button sits on the left.
    bool Mirrored() const { return mMirrored; }

protected:
    void Awake() override;

private:
    engine::EventConnection mSettingsChanged;
    bool mMirrored = false;
};

}  // namespace brenlow::ui
