#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace brenlow::game {

/// A caption of the tutorial overlay that pops up with a text and shrinks away again.
class TutorInfoText : public engine::Behaviour {
public:
    /// Pops up with `text` at `localPos` + `shiftPos`; `complete` once grown.
    void Show(const std::string& text, engine::Vector2 localPos, engine::Vector2 shiftPos, std::function<void()> complete);
    /// Pops up with `text` at anchored position (0, 0); `complete` once grown.
    void Show(const std::string& text, std::function<void()> complete);
    /// Shrinks away in 0.2 s; `complete`, then deactivates.
    void Hide(std::function<void()> complete);
    /// The text shown ("" without a label).
    std::string ShownText() const;
    /// True while the pop or the shrink runs.
    bool IsAnimating() const { return mSeq.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();
    void pop(const std::string& text, std::function<void()> complete);

    engine::Ref<engine::Text> mInfoText;
    engine::Ref<engine::RectTransform> mRt;
    engine::SequenceRef mSeq;
};

}  // namespace brenlow::game
