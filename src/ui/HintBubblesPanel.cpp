/*
 * Chooses which of three prebuilt bubbles speaks and whether it has to be placed anew. ShowBubble
 * asks GetBubble for the one that fits the side, which also hides the one used before, and then
 * compares the group with the last. The current bubble and group are the only state kept between
 * calls, and HideBubble resets both.
 */
#include "ui/HintBubblesPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/HintBubble.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"

namespace brenlow::ui {

HintBubblesPanel* HintBubblesPanel::Build(engine::Transform* canvas, const std::string& object) {
    using L = UILayout;
    using S = UIStyle;
    engine::GameObject* panel = L::Stretch(canvas, object);
    auto* bubbles = panel->AddComponent<HintBubblesPanel>();
    auto make = [&](const char* name, engine::Vector2 pivot) {
        // The pivot decides which way the bubble extends from its point. At a width of 560 and a
        // point at x, pivot 0 covers x to x + 560, pivot 1 covers x - 560 to x, and 0.5 covers 280
        // on either side.
        engine::GameObject* b = L::Node(panel->GetTransform(), name, {0, 0}, {0, 0}, pivot, {0, 0}, {560, L::kPillHeight});
        L::Sliced(b, "pill", L::kPillBorder);
        // Stretched over the bubble and 80 narrower, so the text has 480 of the 560, with a margin
        // of 40 at each side.
        engine::GameObject* tx = L::Node(b->GetTransform(), "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-80, 0});
        auto* bubble = b->AddComponent<HintBubble>();
        bubble->mText = L::Label(tx, S::BodyFont(), S::kBodySize, S::Ink(), engine::TextAnchor::MiddleCenter, "");
        b->SetActive(false);
        return bubble;
    };
    bubbles->mHintBubbleLeft = make("BubbleLeft", {0, 0});
    bubbles->mHintBubbleRight = make("BubbleRight", {1, 0});
    bubbles->mHintBubbleCenter = make("BubbleCenter", {0.5f, 0});
    return bubbles;
}

HintBubble* HintBubblesPanel::GetBubble(BonusSceneDialogPosType posType) {
    HintBubble* taken = nullptr;
    switch (posType) {
        case BonusSceneDialogPosType::Center: taken = mHintBubbleCenter.Get(); break;
        // A bubble on the right of its point is the one whose tail points left, and the other way round.
        case BonusSceneDialogPosType::Right: taken = mHintBubbleLeft.Get(); break;
        case BonusSceneDialogPosType::Left: taken = mHintBubbleRight.Get(); break;
    }
    // Hides the old bubble only when the choice changes, so the same one stays up without a break
    // between two lines.
    if (HintBubble* cur = mCurBubble.Get(); cur && cur != taken) cur->HideBubble();
    mCurBubble = taken;
    return taken;
}

void HintBubblesPanel::ShowBubble(const std::string& text, engine::Vector2 worldPos, BonusSceneDialogPosType posType,
                                  int group) {
    const int remembered = mCurGroup;
    HintBubble* bubble = GetBubble(posType);
    if (bubble) {
        // Within a group `worldPos` is ignored. Calls with groups 3, 3 and 4 place the bubble,
        // change its text, and place it again.
        if (group == remembered) {
            bubble->UpdateText(text, posType);
        } else {
            bubble->ShowBubble(text, {worldPos.x, worldPos.y, 0});
        }
    }
    mCurGroup = group;
}

void HintBubblesPanel::HideBubble() {
    // With the group forgotten, the next ShowBubble activates and places its bubble even if it
    // brings the same group number as before.
    mCurGroup = -1;
    if (HintBubble* cur = mCurBubble.Get()) cur->HideBubble();
    mCurBubble = nullptr;
}

}  // namespace brenlow::ui
