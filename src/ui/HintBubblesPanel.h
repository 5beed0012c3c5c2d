#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "ui/BonusSceneDialogPosType.h"

namespace engine {
class Transform;
}

namespace brenlow::ui {

class HintBubble;

/// Three speech bubbles (opening left, right, centred); one shows at a time, and bubbles of one
/// group keep their place when only their text changes.
class HintBubblesPanel : public engine::Behaviour {
public:
    /// The bubble that opens to the left of its point.
    engine::Ref<HintBubble> mHintBubbleLeft;
    /// The bubble that opens to the right of its point.
    engine::Ref<HintBubble> mHintBubbleRight;
    /// The centred bubble.
    engine::Ref<HintBubble> mHintBubbleCenter;

    /// Builds the full-screen panel with its three hidden bubbles under `canvas`.
    static HintBubblesPanel* Build(engine::Transform* canvas, const std::string& object);

    /// Shows a bubble for `posType` at `worldPos`; in the group shown last only the text changes.
    void ShowBubble(const std::string& text, engine::Vector2 worldPos, BonusSceneDialogPosType posType, int group);
    /// Hides the bubble shown and forgets the group.
    void HideBubble();
    /// The group shown last (−1: none).
    int CurGroup() const { return mCurGroup; }

private:
    HintBubble* GetBubble(BonusSceneDialogPosType posType);

    int mCurGroup = -1;
    engine::Ref<HintBubble> mCurBubble;
};

}  // namespace brenlow::ui
