/*
 * Keeps a control's tint in step with its own switch, the canvas groups above it and the pointer.
 * The pointer handlers set the pressed flag and call RefreshTint, which chooses the colour. Both
 * the lock test and the fallback graphic come from Refresh, which caches its walk up the
 * hierarchy.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Refresh() const {
    if (mVersion == World::StructureVersion()) return;
    mVersion = World::StructureVersion();
    mGroups.clear();
    int level = 0;
    // Walking upwards leaves mGroups sorted by level, which the early exit in IsInteractable
    // depends on.
    for (const Transform* t = GetTransform(); t; t = t->Parent(), ++level) {
        for (const auto& c : t->GetGameObject()->Components()) {
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get())) mGroups.push_back({g, level});
        }
    }
    mOwnGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // As CanvasGroup::Combined: every enabled group counts, up to the level of one that ignores its parents.
    Refresh();
    int stopAfter = -1;
    for (const GroupAbove& above : mGroups) {
        // Only higher levels are cut off: if a group at level 1 ignores its parents, another at
        // level 1 still counts, but one at level 2 doesn't.
        if (stopAfter >= 0 && above.level > stopAfter) break;
        if (!above.group->Enabled()) continue;
        if (!above.group->interactable) return false;
        if (above.group->ignoreParentGroups) stopAfter = above.level;
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshTint();
}

Graphic* Selectable::TintTarget() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    Refresh();
    return mOwnGraphic;
}

void Selectable::RefreshTint() {
    Graphic* g = TintTarget();
    if (!g) return;
    // The lock is tested first, so it wins over a held pointer.
    if (!IsInteractable()) {
        g->SetTint(disabledColor);
    } else {
        g->SetTint(mPointerDown ? pressedColor : normalColor);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    mPointerDown = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    mPointerDown = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    mPointerDown = false;
    // A disabled control's graphic goes back to its own colour.
    if (Graphic* g = TintTarget()) g->SetTint(Color{1, 1, 1, 1});
}

}  // namespace engine
