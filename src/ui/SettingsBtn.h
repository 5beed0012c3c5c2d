#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The settings gear: its button and the spin that plays while the settings panel opens or closes.
class SettingsBtn : public engine::Behaviour {
public:
    /// The gear's button.
    engine::Ref<engine::Button> btn;

    /// The gear's button (null when unset).
    engine::Button* Btn() const;
    /// Spins the gear by `degree` (full turns allowed) over `dur` seconds from its rest rotation,
    /// linearly, then calls `complete`; a spin under way is killed without its callback.
    void RotateAnim(float dur, float degree, std::function<void()> complete);
    /// Ends a spin at once without its callback and puts the gear back at rest.
    void StopAnim();
    /// True while a spin runs.
    bool IsSpinning() const { return mSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // What turns: the icon when the gear has one, so the round button's drop stays under it.
    engine::Ref<engine::Transform> mTr;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
