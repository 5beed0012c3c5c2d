#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Fades, locks or lets the pointer through a whole subtree: its alpha multiplies every graphic below
/// it (nested groups multiply), `interactable` false locks every selectable below, `blocksRaycasts`
/// false lets the pointer pass through every graphic below. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    /// Alpha multiplying every graphic below, 0..1.
    float alpha = 1;
    /// False makes every selectable below non-interactable.
    bool interactable = true;
    /// False lets the pointer pass through every graphic below.
    bool blocksRaycasts = true;
    /// True when groups above this one are ignored.
    bool ignoreParentGroups = false;

    /// Sets the alpha, clamped to 0..1.
    void SetAlpha(float value);

    /// Combined alpha, interactable and raycast switches of the groups over an object.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// The combined state of every enabled group on `go` and its ancestors (stopping at a group that
    /// ignores its parents).
    static State Combined(const GameObject* go);
};

}  // namespace engine
