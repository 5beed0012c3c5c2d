#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Camera;
class LineRenderer;
}  // namespace engine

namespace brenlow::ui {
class PointerDownElement;
}

namespace brenlow::game {

/// The stroke line: starts as a dot where the finger goes down on the drawing area, grows a point
/// whenever the finger moves farther than `minimumVertexDistance` from the last one, and vanishes
/// when the finger lifts.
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
    void Update() override;
    void OnDestroy() override;

private:
    void onDown();
    void onUp();
    bool touchWorldPoint(engine::Vector3& out) const;

    bool isLineStarted = false;
};

}  // namespace brenlow::game
