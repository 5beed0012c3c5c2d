#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
}

namespace brenlow {

/// A tapping hand of the tutorial overlay: the hand swells, presses (the finger tips forward) and a
/// ring spreads from the fingertip, 1.3 s a tap, without end until hidden.
class TutorHand : public engine::Behaviour {
public:
    /// The hand picture (scaled by the tap).
    engine::Ref<engine::RectTransform> handRT;
    /// The ring that spreads from the fingertip; it carries an image.
    engine::Ref<engine::RectTransform> circleRT;
    /// The finger, tipped forward to press.
    engine::Ref<engine::RectTransform> fingerRT;

    /// Shows the hand and starts the endless tap.
    void ShowAnim();
    /// Hides the hand (which stops the tap).
    void Hide();
    /// Kills the tap without completing it.
    void resetSeq();
    /// True while the tap runs.
    bool IsTapping() const { return mSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override { resetSeq(); }
    void OnDestroy() override { resetSeq(); }

private:
    void resetCircle();

    engine::Ref<engine::RectTransform> mRT;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow
