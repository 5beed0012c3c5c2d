#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
}

namespace brenlow::ui {

/// The card of the settings panel, moved by its anchored position between its hidden and its shown place.
class SettingsSlidePanel : public engine::Behaviour {
public:
    /// A completion callback; empty for none.
    using Action = std::function<void()>;

    /// The anchored position while hidden.
    engine::Vector2 hidePos{0, 0};
    /// The anchored position while shown.
    engine::Vector2 showPos{0, 0};

    /// Puts the card at its hidden place at once (a move under way is killed).
    void HideImmediate();
    /// Puts the card at its shown place at once (a move under way is killed).
    void ShowImmediate();
    /// Slides to the shown place over `dur` seconds.
    void ShowAnim(float dur, Action complete);
    /// Slides to the hidden place over `dur` seconds.
    void HideAnim(float dur, Action complete);
    /// Slides the anchored position to `endPos` over `dur` seconds, linearly; a move under way is
    /// killed without its callback.
    void MoveAnim(engine::Vector2 endPos, float dur, Action complete);
    /// True while a move runs.
    bool IsMoving() const { return mSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::RectTransform* rect();
    void place(engine::Vector2 pos);

    engine::Ref<engine::RectTransform> mRT;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::ui
