/*
 * Draws the stroke from the touch area's reports and can show it once more as a fading wrong
 * stroke. onDown starts the line, onDrag extends it, and onUp swaps its points into mLastStroke,
 * from where ShowWrong takes them back. isLineStarted and IsFading tell which phase the line is
 * in, so ShowWrong can act on either side of onUp. Start sets the line's look and connects the
 * handlers, so nothing is drawn before it has run.
 */
#include "game/DrawLineMouseDrag.h"

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/PointerEventData.h"
#include "ui/PointerDownElement.h"

namespace brenlow::game {

namespace {

constexpr std::size_t kStrokeRoom = 4096;

}  // namespace

void DrawLineMouseDrag::Start() {
    if (engine::LineRenderer* line = Line.Get()) {
        line->startColor = m_LineColor;
        line->endColor = m_LineColor;
        line->startWidth = lineWidth;
        line->endWidth = lineWidth;
        line->positions.clear();
        // Room for a long stroke up front: a point is added most frames while the player draws.
        line->positions.reserve(kStrokeRoom);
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
    stopFade();
    // The old stroke is dropped before the touch is converted, so a press without a camera still
    // clears it and leaves no line started.
    mLastStroke.clear();
    line->positions.clear();
    engine::Vector3 p;
    if (!touchWorldPoint(pointer.position, p)) return;
    // Two equal points give a segment of zero length, the starting dot; drags append after them.
    line->positions.assign(2, p);
    isLineStarted = true;
}

void DrawLineMouseDrag::onDrag(const engine::PointerEventData& pointer) {
    if (!isLineStarted) return;
    engine::LineRenderer* line = Line.Get();
    engine::Vector3 p;
    if (!line || line->positions.empty() || !touchWorldPoint(pointer.position, p)) return;
    // Measured from the last kept point, not the last report, so slow movement adds up: at a
    // minimum of 0.1, steps of 0.06 add a point on the second report (0.12).
    if (glm::distance(p, line->positions.back()) > minimumVertexDistance) line->positions.push_back(p);
}

void DrawLineMouseDrag::onUp(const engine::PointerEventData& /*pointer*/) {
    const bool drawing = isLineStarted;
    isLineStarted = false;
    // A wrong stroke already fading (its judgement came first) stays until its fade ends.
    if (IsFading()) return;
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    mLastStroke.clear();
    // A lift without a started line leaves mLastStroke empty, and a later ShowWrong then returns
    // without showing anything.
    if (drawing) mLastStroke.swap(line->positions);
    line->positions.clear();
}

void DrawLineMouseDrag::ShowWrong(engine::Color color, float seconds) {
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    if (isLineStarted) {
        // Judged before the line saw the finger lift: the line ends here, as it is.
        isLineStarted = false;
    } else if (!IsFading()) {
        if (mLastStroke.empty()) return;
        line->positions.swap(mLastStroke);
    }
    mLastStroke.clear();
    if (line->positions.empty()) return;
    // A call during a running fade keeps the points on the line and starts over in the new colour.
    mFade.Kill();
    line->startColor = color;
    line->endColor = color;
    const float alpha = color.a;
    engine::Ref<engine::LineRenderer> target(line);
    // k runs from 1 to 0 and scales the colour's own alpha, so an alpha of 0.8 is 0.4 halfway. The
    // Ref is read again at each step, which skips a line destroyed during the fade.
    mFade = engine::Tweens::Virtual(1.0f, 0.0f, seconds,
                                    [target, alpha](float k) {
                                        if (engine::LineRenderer* l = target.Get()) {
                                            l->startColor.a = alpha * k;
                                            l->endColor.a = alpha * k;
                                        }
                                    })
                .SetEase(engine::Ease::Linear)
                .SetLink(Id())
                .OnComplete([this] {
                    mFade = {};
                    if (engine::LineRenderer* l = Line.Get()) {
                        l->positions.clear();
                        // The line's normal colour comes back here, or the next stroke would be
                        // drawn in the faded-out error colour.
                        l->startColor = m_LineColor;
                        l->endColor = m_LineColor;
                    }
                });
}

// Ends a fade early and restores the colour but leaves the points on the line; onDown and
// OnDisable clear them themselves.
void DrawLineMouseDrag::stopFade() {
    if (!mFade.IsActive()) return;
    mFade.Kill();
    mFade = {};
    if (engine::LineRenderer* line = Line.Get()) {
        line->startColor = m_LineColor;
        line->endColor = m_LineColor;
    }
}

// Acts only on a running fade, doing the clean-up that its completion would have done; a stroke
// still being drawn keeps its points.
void DrawLineMouseDrag::OnDisable() {
    if (!IsFading()) return;
    stopFade();
    if (engine::LineRenderer* line = Line.Get()) line->positions.clear();
}

}  // namespace brenlow::game
