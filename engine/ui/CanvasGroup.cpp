/*
 * Folds the enabled groups on an object and its ancestors into one state, walking upwards; a null
 * object yields the defaults.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

CanvasGroup::State CanvasGroup::Combined(const GameObject* go) {
    State s;
    for (const Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->GetGameObject()->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // Clamped again because `alpha` can be written directly, past SetAlpha.
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so the other groups on this same object still count.
        if (stop) break;
    }
    return s;
}

}  // namespace engine
