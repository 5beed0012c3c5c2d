#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace brenlow::ui {

/// A floating counter: shows a change ("+10", "−5") at `startAnimPos`, drifts to `endAnimPos` and fades
/// away over 1.2 s, then deactivates.
class IncrementAnim : public engine::Behaviour {
public:
    /// The counter's text.
    engine::Ref<engine::Text> counterText;
    /// The colour of a decrease.
    engine::Color minusColor{1, 1, 1, 1};
    /// The colour of an increase.
    engine::Color plusColor{1, 1, 1, 1};
    /// Where the counter appears (anchored position).
    engine::Vector2 startAnimPos{0, 0};
    /// Where it drifts to (anchored position).
    engine::Vector2 endAnimPos{0, 0};

    /// Floats "+val" in the increase colour.
    void IncreaseAnim(int val);
    /// Floats "−val" in the decrease colour.
    void DecreaseAnim(int val);
    /// True while the counter floats.
    bool IsFloating() const { return mSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();
    void play(const char* sign, int val, engine::Color color);

    engine::Ref<engine::RectTransform> mRt;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
