#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class CanvasGroup;
class Transform;
}  // namespace engine

namespace brenlow {
class AnimatedProgressBar;
class AnimatedSliderIQ;
}  // namespace brenlow

namespace brenlow::game {

/// The level screen's meters under the top panel: the IQ meter with its floating counter (started by
/// holding I and Q) and the draining bar (started by holding T and B). Each stays out of sight until it
/// starts, then fades in; on a phone, without a keyboard, neither ever shows.
class GameMetersPanel : public engine::Behaviour {
public:
    /// The IQ meter.
    engine::Ref<AnimatedSliderIQ> iqMeter;
    /// The draining bar.
    engine::Ref<AnimatedProgressBar> progressBar;
    /// Fades the IQ meter in once it starts.
    engine::Ref<engine::CanvasGroup> iqGroup;
    /// Fades the bar in once it starts.
    engine::Ref<engine::CanvasGroup> barGroup;

    /// Builds the panel, asleep, under the canvas root with its root object named `object`.
    static GameMetersPanel* Build(engine::Transform* canvas, const std::string& object);

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void onIqStarted();
    void onBarStarted();
    void kill();

    engine::EventConnection mIqStarted;
    engine::EventConnection mBarStarted;
    engine::TweenRef mIqFade;
    engine::TweenRef mBarFade;
};

}  // namespace brenlow::game
