/*
 * Centres a level scene in the space the two panels leave, counting an absent panel as zero
 * height.
 */
#include "game/SceneShifter.h"

#include "engine/core/Transform.h"

namespace brenlow::game {

void SceneShifter::UpdateScenePos(engine::Vector2 /*sceneSizes*/, engine::Transform* sceneTr) const {
    if (!sceneTr) return;
    const engine::RectTransform* top = topPanelRT.Get();
    const engine::RectTransform* bottom = bottomPanelRT.Get();
    // A missing panel takes no room.
    const float hT = top ? top->Size().y : 0.0f;
    const float aT = top ? top->AnchoredPosition().y : 0.0f;
    const float hB = bottom ? bottom->Size().y : 0.0f;
    const float aB = bottom ? bottom->AnchoredPosition().y : 0.0f;
    // With hT = 200, hB = 300 and both offsets 0, y becomes (300 − 200) × 0.5 = 50.
    sceneTr->SetLocalPosition({0.0f, ((hB + aB) - (hT - aT)) * 0.5f, 0.0f});
}

}  // namespace brenlow::game
