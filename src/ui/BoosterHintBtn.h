#pragma once

#include "ads/IAdPreloader.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/tween/TweenRef.h"
#include "ui/BoosterBaseBtn.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace brenlow::ui {

class CirclePreloader;

/// The hint button of the top panel: follows the hint count for its whole life, pulses when asked, and
/// shows the wait for a rewarded video (its face gives way to the spinning indicator and the button
/// holds a lock of its own until the wait ends).
class BoosterHintBtn : public BoosterBaseBtn, public ads::IAdPreloader {
public:
    /// The part of the button that pulses.
    engine::Ref<engine::Transform> idleTrForStupidAnim;
    /// The spinning wait indicator.
    engine::Ref<CirclePreloader> m_CirclePreloader;
    /// The button's normal face (icon and badges), hidden while the indicator spins.
    engine::Ref<engine::GameObject> HideOnPreloaderPanel;

    /// A double pulse of `idleTrForStupidAnim`; nothing while the button is locked.
    void IdleAnim();
    /// True while the pulse runs.
    bool IsPulsing() const { return seq.IsActive(); }

    /// Takes the rewarded wait's lock.
    void Lock() override;
    /// Hides the face.
    void HideUI() override;
    /// Shows and starts the indicator.
    void ShowPreloader() override;
    /// Stops and hides the indicator at once.
    void HidePreloader() override;
    /// Shows the face.
    void ShowUI() override;
    /// Gives the rewarded wait's lock back (other holders' locks stay).
    void Unlock() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override { resetPulse(); }
    void OnDisable() override { resetPulse(); }
    void OnDestroy() override;

private:
    void resetPulse();

    engine::Ref<engine::Transform> mTr;
    engine::SequenceRef seq;
    engine::EventConnection mCountChanged;
};

}  // namespace brenlow::ui
