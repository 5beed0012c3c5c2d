#include "game/DrawLineMouseDrag.h"

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/PointerEventData.h"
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
    // Dropped before connecting again, so a second start keeps one subscription of each.
    mDownConnection.Disconnect();
    mDragConnection.Disconnect();
    mUpConnection.Disconnect();
    if (ui::PointerDownElement* area = m_InputHandler.Get()) {
        mDownConnection = area->OnDownEvent.Connect(this, &DrawLineMouseDrag::onDown);
        mDragConnection = area->OnDragEvent.Connect(this, &DrawLineMouseDrag::onDrag);
        mUpConnection = area->OnUpEvent.Connect(this, &DrawLineMouseDrag::onUp);
    }
}

bool DrawLineMouseDrag::touchWorldPoint(engine::Vector2 screen, engine::Vector3& out) const {
    const engine::Camera* cam = m_UsedCam.Get();
    if (!cam) return false;
    // Depth 1 in front of the camera, whatever the touch says, so the whole line lies on one plane.
    out = cam->ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    return true;
}

void DrawLineMouseDrag::onDown(const engine::PointerEventData& pointer) {
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    line->positions.clear();
    engine::Vector3 p;
    if (!touchWorldPoint(pointer.position, p)) return;
    line->positions.assign(2, p);
    isLineStarted = true;
}

void DrawLineMouseDrag::onDrag(const engine::PointerEventData& pointer) {
    if (!isLineStarted) return;
    engine::LineRenderer* line = Line.Get();
    engine::Vector3 p;
    if (!line || line->positions.empty() || !touchWorldPoint(pointer.position, p)) return;
    if (glm::distance(p, line->positions.back()) > minimumVertexDistance) line->positions.push_back(p);
}

void DrawLineMouseDrag::onUp(const engine::PointerEventData& /*pointer*/) {
    isLineStarted = false;
    if (engine::LineRenderer* line = Line.Get()) line->positions.clear();
}

}  // namespace brenlow::game
