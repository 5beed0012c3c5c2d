/*
 * Registers the canvas as the shared instance and answers size queries from two components cached
 * in Awake: reference size from the scaler, current size from the rectangle. A missing component
 * gives 0.
 */
#include "ui/MainCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::ui {

void MainCanvas::Awake() {
    s_Instance = this;
    rectTr = dynamic_cast<engine::RectTransform*>(GetTransform());
    curScaler = GetComponent<engine::CanvasScaler>();
}

void MainCanvas::OnDestroy() {
    // When a newer canvas has already registered itself, destroying this one must not clear that
    // entry.
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

float MainCanvas::Width() const {
    const engine::CanvasScaler* s = curScaler.Get();
    return s ? s->referenceResolution.x : 0.0f;
}

float MainCanvas::Height() const {
    const engine::CanvasScaler* s = curScaler.Get();
    return s ? s->referenceResolution.y : 0.0f;
}

engine::Vector2 MainCanvas::GetCurRectSize() const {
    const engine::RectTransform* rt = rectTr.Get();
    return rt ? rt->Size() : engine::Vector2{0, 0};
}

}  // namespace brenlow::ui
