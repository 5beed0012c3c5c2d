#include "game/DrawLineMouseDrag.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "ui/PointerDownElement.h"

namespace brenlow::game {

void DrawLineMouseDrag::Start() {
    if (engine::LineRenderer* line = Line.Get()) {
        line->startColor = m_LineColor;
        line->endColor = m_LineColor;
        line->startWidth = lineWidth;
        line->endWidth = lineWidth;
        line->positions.clear();
    }
    isLineStarted = false;
    if (ui::PointerDownElement* area = m_InputHandler.Get()) {
        area->OnDownEvent.Remove(this, &DrawLineMouseDrag::onDown);
        area->OnDownEvent.Add(this, &DrawLineMouseDrag::onDown);
        area->OnUpEvent.Remove(this, &DrawLineMouseDrag::onUp);
        area->OnUpEvent.Add(this, &DrawLineMouseDrag::onUp);
    }
}

bool DrawLineMouseDrag::touchWorldPoint(engine::Vector3& out) const {
    const engine::Camera* cam = m_UsedCam.Get();
    if (!cam) return false;
    // Depth 1 in front of the camera, whatever the touch says, so the whole line lies on one plane.
    const engine::Vector2 p = engine::Input::PointerPosition();
    out = cam->ScreenToWorldPoint({p.x, p.y, 1.0f});
    return true;
}

void DrawLineMouseDrag::onDown() {
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    line->positions.clear();
    engine::Vector3 p;
    if (!touchWorldPoint(p)) return;
    line->positions.assign(2, p);
    isLineStarted = true;
}

void DrawLineMouseDrag::Update() {
    if (!isLineStarted || !engine::Input::PointerHeld()) return;
    engine::LineRenderer* line = Line.Get();
    engine::Vector3 p;
    if (!line || line->positions.empty() || !touchWorldPoint(p)) return;
    if (glm::distance(p, line->positions.back()) > minimumVertexDistance) line->positions.push_back(p);
}

void DrawLineMouseDrag::onUp() {
    isLineStarted = false;
    if (engine::LineRenderer* line = Line.Get()) line->positions.clear();
}

void DrawLineMouseDrag::OnDestroy() {
    if (ui::PointerDownElement* area = m_InputHandler.Get()) {
        area->OnDownEvent.Remove(this, &DrawLineMouseDrag::onDown);
        area->OnUpEvent.Remove(this, &DrawLineMouseDrag::onUp);
    }
}

}  // namespace brenlow::game
