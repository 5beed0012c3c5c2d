#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace brenlow::ui {

/// The press of a button: it shrinks a little while a finger holds it and springs back on release.
class ButtonAnim : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    /// Scale of the target while held.
    float pointerDownSizeScale = 0.9f;
    /// What shrinks; none shrinks the object itself.
    engine::Ref<engine::Transform> targetTransform;
    /// The button whose interactable switch decides; none takes the button on the same object.
    engine::Ref<engine::Button> targetBtn;

    /// Seconds the shrink and the spring back take.
    static constexpr float kDuration = 0.05f;

    /// True while the target is shrunk, or on its way there or back.
    bool IsAnimated() const { return mShrunk; }

    /// Called by the event system.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// Called by the event system.
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override { mSeq.Kill(); }

private:
    engine::Transform* target() const;
    bool interactable() const;
    void scaleTo(float scale);

    engine::TweenRef mSeq;
    // Set by a press that shrank the target, until it is back at full size: the release then springs
    // it back even if the button was locked in between, so a button is never left small.
    bool mShrunk = false;
};

}  // namespace brenlow::ui
