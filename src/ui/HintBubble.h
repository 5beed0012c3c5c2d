#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "ui/BonusSceneDialogPosType.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace brenlow::ui {

/// One speech bubble with a text, placed at a world position.
class HintBubble : public engine::Behaviour {
public:
    /// The bubble's label.
    engine::Ref<engine::Text> mText;

    /// Activates the bubble at `worldPos` with `text`.
    void ShowBubble(const std::string& text, engine::Vector3 worldPos);
    /// Replaces only the text.
    void UpdateText(const std::string& text, BonusSceneDialogPosType posType);
    /// Deactivates the bubble.
    void HideBubble();

protected:
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> mRT;
};

}  // namespace brenlow::ui
