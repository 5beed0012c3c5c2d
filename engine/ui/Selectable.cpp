#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::Combined(GetGameObject()).interactable; }

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshTint();
}

Graphic* Selectable::TintTarget() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    Graphic* g = TintTarget();
    if (!g) return;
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
