#include "ui/CarouselScrollViewElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::ui {

engine::RectTransform* CarouselScrollViewElement::RT() {
    if (!mRT) mRT = dynamic_cast<engine::RectTransform*>(GetTransform());
    return mRT.Get();
}

void CarouselScrollViewElement::DestroyElem() {
    engine::GameObject* go = GetGameObject();
    // Out of sight at once; the object itself goes at the end of the frame.
    go->SetActive(false);
    engine::Destroy(go);
}

}  // namespace brenlow::ui
