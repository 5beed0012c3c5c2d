#include "ui/HintBubblesPanel.h"

#include "ui/HintBubble.h"

namespace brenlow::ui {

HintBubble* HintBubblesPanel::GetBubble(BonusSceneDialogPosType posType) {
    HintBubble* taken = nullptr;
    switch (posType) {
        case BonusSceneDialogPosType::Center: taken = mHintBubbleCenter.Get(); break;
        // A bubble on the right of its point is the one whose tail points left, and the other way round.
        case BonusSceneDialogPosType::Right: taken = mHintBubbleLeft.Get(); break;
        case BonusSceneDialogPosType::Left: taken = mHintBubbleRight.Get(); break;
    }
    if (HintBubble* cur = mCurBubble.Get(); cur && cur != taken) cur->HideBubble();
    mCurBubble = taken;
    return taken;
}

void HintBubblesPanel::ShowBubble(const std::string& text, engine::Vector2 worldPos, BonusSceneDialogPosType posType,
                                  int group) {
    const int remembered = mCurGroup;
    HintBubble* bubble = GetBubble(posType);
    if (bubble) {
        if (group == remembered) {
            bubble->UpdateText(text, posType);
        } else {
            bubble->ShowBubble(text, {worldPos.x, worldPos.y, 0});
        }
    }
    mCurGroup = group;
}

void HintBubblesPanel::HideBubble() {
    mCurGroup = -1;
    if (HintBubble* cur = mCurBubble.Get()) cur->HideBubble();
    mCurBubble = nullptr;
}

}  // namespace brenlow::ui
