#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class CanvasGroup;
class Graphic;

/// Base of the controls the player operates: an interactable switch (also locked by canvas groups)
/// and a colour tint on its target graphic for the normal, pressed and disabled states. Which canvas
/// groups sit above it and which graphic it tints are looked up again only when the hierarchy changes;
/// each frame reads their switches.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    /// False locks the control (no clicks, no value changes) and shows the disabled tint.
    bool interactable = true;
    /// The graphic tinted by state; none uses the graphic on the same object.
    Ref<Graphic> targetGraphic;
    /// Tint when idle.
    Color normalColor{1, 1, 1, 1};
    /// Tint while the pointer holds the control down.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// Tint while not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// True when `interactable` and no canvas group above locks it.
    bool IsInteractable() const;
    /// Sets `interactable` and refreshes the tint.
    void SetInteractable(bool value);
    /// True while the pointer that went down on it is held.
    bool IsPressed() const { return mPointerDown; }
    /// The graphic the tint goes to (target graphic, else the graphic on the object), or null.
    Graphic* TintTarget() const;
    /// Applies the tint for the current state.
    void RefreshTint();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    void LateUpdate() override { RefreshTint(); }

private:
    struct GroupAbove {
        const CanvasGroup* group;
        int level;  // 0 on this object, 1 on its parent, ...
    };
    void Refresh() const;

    bool mPointerDown = false;
    // Looked up from the hierarchy as it was at mVersion (World::StructureVersion).
    mutable std::uint64_t mVersion = 0;
    mutable std::vector<GroupAbove> mGroups;
    mutable Graphic* mOwnGraphic = nullptr;
};

}  // namespace engine
