#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace brenlow {
class TutorHand;
}

namespace brenlow::game {

class TutorArrow;
class TutorFocusControl;
class TutorInfoText;

/// The tutorial overlay of the game screen: a darkening fader, a focus spot, a bouncing arrow, a
/// tapping hand and a caption, all hidden until a tutorial step asks for them. The level flow uses the
/// caption ("TutorInfoText", in the hint prompt's place); the other operations are for scripted steps.
class TutorialGameUI : public engine::Behaviour {
public:
    /// The full-screen image that darkens the screen.
    engine::Ref<engine::Image> FaderImg;
    /// The focus spot.
    engine::Ref<TutorFocusControl> focusControl;
    /// The bouncing arrow.
    engine::Ref<TutorArrow> arrow;
    /// The caption.
    engine::Ref<TutorInfoText> infoText;
    /// The tapping hand.
    engine::Ref<TutorHand> tapHand;

    /// Builds the overlay, asleep, under the canvas root with its root object named `object`.
    static TutorialGameUI* Build(engine::Transform* canvas, const std::string& object);
    /// The first camera tagged `tag`; the main camera (with a warning from `who`) when none is; null
    /// (with a warning) when there is neither.
    static engine::Camera* FindCamera(const std::string& tag, const char* who);

    /// Opens the focus spot at a viewport position (0..1) with `radius`; ends when it is in place.
    engine::Routine showFocus(engine::Vector2 viewportpos, float radius);
    /// Opens the spot wide, then closes it on a viewport position with `radius`; `completeCallback` when there.
    void moveTutorFocus(engine::Vector2 viewPortPos, float radius, std::function<void()> completeCallback);
    /// Moves the spot's radius only.
    void changeRadiusTutorFocus(float radius, std::function<void()> complete);
    /// Opens the spot wide and hides it; `complete` then.
    void hideTutorFocus(std::function<void()> complete);
    /// Darkens the screen to 0.7 in 0.3 s; ends when dark.
    engine::Routine showFader();
    /// Undarkens the screen in 0.2 s and hides the fader; ends when hidden.
    engine::Routine hideFader();
    /// Shows `text` in the caption.
    void ShowCaption(const std::string& text);
    /// Hides the caption when it shows.
    void HideCaption();

    /// A world object's position through the game camera, as a local point of the main canvas rectangle.
    engine::Vector2 GetScreenPosInGameCamera(const engine::GameObject* object) const;
    /// An object's position through the main camera, as a local point of the main canvas rectangle
    /// (without a main camera the canvas's own objects stand in screen pixels).
    engine::Vector2 GetScreenPosInMainCamera(const engine::GameObject* object) const;
    /// An object's viewport position (0..1) in the main camera (the screen without one).
    engine::Vector2 GetViewportPosInMainCamera(const engine::GameObject* object) const;

protected:
    void Awake() override;
    void OnDisable() override { killFader(); }
    void OnDestroy() override { killFader(); }

private:
    void killFader();
    engine::Vector2 canvasLocal(engine::Vector2 screenPoint) const;

    engine::SequenceRef mSeq;
};

}  // namespace brenlow::game
