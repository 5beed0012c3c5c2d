#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class LineRenderer;
struct PointerEventData;
}  // namespace engine

namespace brenlow::ui {
class PointerDownElement;
}

namespace brenlow::game {

/// The stroke line: starts as a dot where the finger goes down on the drawing area, grows a point
/// whenever the finger moves farther than `minimumVertexDistance` from the last one, and vanishes
/// when the finger lifts. It follows the drawing area's down, drag and up reports only.
class DrawLineMouseDrag : public engine::Behaviour {
public:
    /// The drawn line.
    engine::Ref<engine::LineRenderer> Line;
    /// Start and end width of the line, world units.
    float lineWidth = 0.04f;
    /// A new point is added only when the finger is farther than this from the last point (world units).
    float minimumVertexDistance = 0.1f;
    /// Start and end colour of the line.
    engine::Color m_LineColor{0, 0, 0, 1};
    /// Converts touch positions to world points.
    engine::Ref<engine::Camera> m_UsedCam;
    /// The touch area whose press and release start and end the line.
    engine::Ref<ui::PointerDownElement> m_InputHandler;

    /// True while a line is being drawn.
    bool IsLineStarted() const { return isLineStarted; }

protected:
    void Start() override;

private:
    void onDown(const engine::PointerEventData& pointer);
    void onDrag(const engine::PointerEventData& pointer);
    void onUp(const engine::PointerEventData& pointer);
    bool touchWorldPoint(engine::Vector2 screen, engine::Vector3& out) const;

    bool isLineStarted = false;
    engine::EventConnection mDownConnection;
    engine::EventConnection mDragConnection;
    engine::EventConnection mUpConnection;
};

}  // namespace brenlow::game
