/*
 * Shows, retexts and hides one bubble; only showing moves it.
 */
#include "ui/HintBubble.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brenlow::ui {

void HintBubble::Awake() { mRT = dynamic_cast<engine::RectTransform*>(GetTransform()); }

void HintBubble::ShowBubble(const std::string& text, engine::Vector3 worldPos) {
    GetGameObject()->SetActive(true);
    // Awake may not have run yet, for instance under an inactive parent.
    if (!mRT) mRT = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (engine::RectTransform* rt = mRT.Get()) {
        rt->SetPosition(worldPos);
        // A world position can leave the bubble off its parent's plane, so only the depth is
        // reset: (120, 80, 35) becomes (120, 80, 0).
        engine::Vector3 a = rt->AnchoredPosition3D();
        rt->SetAnchoredPosition3D({a.x, a.y, 0});
    }
    if (engine::Text* t = mText.Get()) t->SetText(text);
}

void HintBubble::UpdateText(const std::string& text, BonusSceneDialogPosType) {
    if (engine::Text* t = mText.Get()) t->SetText(text);
}

void HintBubble::HideBubble() { GetGameObject()->SetActive(false); }

}  // namespace brenlow::ui
