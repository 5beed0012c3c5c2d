/*
 * Sets one vertical offset from each panel that is set and leaves the other side alone. A bottom
 * panel 100 high at y 20 gives a lower offset of 120, and the left offset becomes 0.
 */
#include "ui/ResizeBetweenElems.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::ui {

void ResizeBetweenElems::Resize() {
    if (!mRT) mRT = dynamic_cast<engine::RectTransform*>(GetTransform());
    engine::RectTransform* rt = mRT.Get();
    if (!rt) return;
    if (const engine::RectTransform* bottom = bottomRT.Get()) {
        rt->SetOffsetMin({0, bottom->Size().y + bottom->AnchoredPosition().y});
    }
    if (const engine::RectTransform* top = topRT.Get()) {
        rt->SetOffsetMax({rt->OffsetMax().x, -(top->Size().y - top->AnchoredPosition().y)});
    }
}

}  // namespace brenlow::ui
