#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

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
///
/// A stroke judged wrong comes back (ShowWrong): the lifted line is shown again in the error colour
/// and fades out, whether the judgement reaches the line before or after it saw the finger lift.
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
    /// Shows the stroke just drawn (or still being drawn) in `color` and fades it out over `seconds`,
    /// after which the line is empty; nothing when there is no such stroke. A new press ends the fade.
    void ShowWrong(engine::Color color, float seconds);
    /// True while a wrong stroke fades out.
    bool IsFading() const { return mFade.IsActive(); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void onDown(const engine::PointerEventData& pointer);
    void onDrag(const engine::PointerEventData& pointer);
    void onUp(const engine::PointerEventData& pointer);
    bool touchWorldPoint(engine::Vector2 screen, engine::Vector3& out) const;
    void stopFade();

    bool isLineStarted = false;
    // The points of the stroke last lifted, kept until the next press so a wrong stroke can come back;
    // swapped with the line's list, so keeping them allocates nothing.
    std::vector<engine::Vector3> mLastStroke;
    engine::TweenRef mFade;
    engine::EventConnection mDownConnection;
    engine::EventConnection mDragConnection;
    engine::EventConnection mUpConnection;
};

}  // namespace brenlow::game
