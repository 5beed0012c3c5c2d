#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Text;
}

namespace brenlow::ui {

/// A label with a glowing copy over it that flashes up and fades away on demand.
class GlowText : public engine::Behaviour {
public:
    /// The label itself.
    engine::Ref<engine::Text> mainText;
    /// The glowing copy, asleep until it flashes.
    engine::Ref<engine::Text> glowText;

    /// Seconds the glow takes to fade out.
    static constexpr float kGlowFade = 0.5f;

    /// Sets the label's text (and its glowing copy's).
    void SetText(const std::string& text);
    /// Wakes the glow at full strength and fades it out; then it sleeps again.
    void GlowAnim();

protected:
    void OnDisable() override { stop(); }
    void OnDestroy() override { mSeq.Kill(); }

private:
    void stop();

    engine::TweenRef mSeq;
};

}  // namespace brenlow::ui
