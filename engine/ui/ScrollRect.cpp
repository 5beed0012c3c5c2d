/*
 * Turns pointer drags, leftover speed and end limits into anchored positions for the content. Drag
 * events place it relative to where the drag started, while LateUpdate moves it when no drag is
 * running, measures drag speed and raises the change event. Both rely on CalculateOffset, which
 * compares content and view bounds in the view's local space and returns the shift that closes a
 * gap at an end. The velocity is shared: a potential drag clears it, dragging builds it up, and
 * the end of a drag leaves it for LateUpdate to spend.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// How far content dragged past an end really moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the input and stays below viewSize: with a view of 100, a
    // stretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x), so the step stays stable for long frames.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // A step that would pass the target lands on it exactly and drops the speed, so the spring
    // doesn't swing to the other side.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

bool AxisOn(const ScrollRect& s, int axis) { return axis == 0 ? s.horizontal : s.vertical; }

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(GetTransform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Bounds b;
    if (RectTransform* v = View()) {
        const Rect r = v->GetRect();
        b.min = {r.x, r.y};
        b.max = {r.XMax(), r.YMax()};
    }
    return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    Bounds b;
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return b;
    // All four corners are taken into view space and boxed, so scaled or rotated content still
    // gets an axis-aligned extent comparable with ViewBounds.
    const auto corners = c->GetWorldCorners();
    b.min = b.max = Vector2(v->InverseTransformPoint(corners[0]));
    for (const Vector3& w : corners) {
        const Vector2 p(v->InverseTransformPoint(w));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view counts as view-sized around its pivot, so it rests at its pivot's side.
    const Bounds view = ViewBounds();
    const Vector2 pivot = c->Pivot();
    for (int a = 0; a < 2; ++a) {
        // With a view of 100, content spanning 0..60 and a pivot of 1, the missing 40 goes below:
        // the bounds become -40..60 and the real upper edge still decides the alignment.
        const float diff = view.Size()[a] - b.Size()[a];
        if (diff > 0) {
            b.min[a] -= diff * pivot[a];
            b.max[a] += diff * (1 - pivot[a]);
        }
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds cont = ContentBounds();
    for (int a = 0; a < 2; ++a) {
        if (!AxisOn(*this, a)) continue;
        // The bounds are tested as if the content had already moved by delta. For a view of
        // 0..100, content at 10..210 leaves a gap of 10 at the low end and gets an offset of -10.
        const float lo = cont.min[a] + delta[a], hi = cont.max[a] + delta[a];
        if (lo > view.min[a]) {
            offset[a] = view.min[a] - lo;
        } else if (hi < view.max[a]) {
            offset[a] = view.max[a] - hi;
        }
    }
    return offset;
}

bool ScrollRect::LocalPointer(Vector2 screen, Vector2& out) const {
    RectTransform* v = View();
    if (!v) return false;
    out = Vector2(v->InverseTransformPoint({screen.x, screen.y, 0}));
    return true;
}

void ScrollRect::SetContentPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 p = c->AnchoredPosition();
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    // Writes only a real change; an axis that is switched off keeps its current coordinate.
    if (p != c->AnchoredPosition()) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds();
    const Bounds cont = ContentBounds();
    Vector2 n{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float hidden = cont.Size()[a] - view.Size()[a];
        // With nothing hidden the division below would blow up, so the answer is just one end or
        // the other.
        if (hidden <= 0.0001f) {
            n[a] = view.min[a] > cont.min[a] ? 1.0f : 0.0f;
        } else {
            n[a] = (view.min[a] - cont.min[a]) / hidden;
        }
    }
    return n;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(value)) return;
    const Bounds view = ViewBounds();
    const Bounds cont = ContentBounds();
    const float hidden = cont.Size()[axis] - view.Size()[axis];
    // Inverse of NormalizedPosition: with 200 hidden and a view starting at 0, a value of 0.25
    // puts the content's low edge at -50. This writes the position directly, so it also works on
    // an axis whose scrolling is off.
    const float wantedMin = view.min[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
    Vector2 p = c->AnchoredPosition();
    const float next = p[axis] + wantedMin - cont.min[axis];
    if (std::fabs(next - p[axis]) > 0.01f) {
        p[axis] = next;
        c->SetAnchoredPosition(p);
    }
    mVelocity[axis] = 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { mVelocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!c || !IsActiveAndEnabled()) return;
    // Measured from the press, so the content follows the finger exactly, threshold included.
    if (!LocalPointer(eventData.pressPosition, mPointerStart)) return;
    mContentStart = c->AnchoredPosition();
    mDragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!mDragging || !c || !IsActiveAndEnabled()) return;
    Vector2 local;
    if (!LocalPointer(eventData.position, local)) return;
    // Computed from the stored start instead of the last event, so rounding doesn't build up over
    // a long drag.
    Vector2 position = mContentStart + (local - mPointerStart);
    // The bounds are measured where the content is now, so the wanted position is passed as a
    // difference from it.
    const Vector2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int a = 0; a < 2; ++a) {
            // The offset has already put the content back at its end; this lets part of the
            // stretch through. Dragged 100 too far in a view of 100, it rests about 35.5 past the
            // end.
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.Size()[a]);
        }
    }
    SetContentPosition(position);
}

// The velocity is kept, which is what lets LateUpdate carry on with a glide.
void ScrollRect::OnEndDrag(PointerEventData&) { mDragging = false; }

void ScrollRect::OnEnable() {
    // Forgetting the previous position keeps a move made while disabled from counting as speed or
    // raising the event.
    mHasPrev = false;
}

void ScrollRect::OnDisable() {
    mDragging = false;
    mVelocity = {0, 0};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 offset = CalculateOffset({0, 0});
    // While dragging, OnDrag owns the position; pulling back here as well would work against the
    // pointer.
    if (!mDragging && dt > 0 && (offset != Vector2(0) || mVelocity != Vector2(0))) {
        Vector2 position = c->AnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (!AxisOn(*this, a)) {
                mVelocity[a] = 0;
                continue;
            }
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = mVelocity[a];
                // The target is the current position plus the remaining gap, so it is worked out
                // afresh each frame even if the content changes size.
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                mVelocity[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame length: at 0.135,
                // two steps of half a second each keep about 0.367 of the speed, together 0.135.
                mVelocity[a] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::fabs(mVelocity[a]) < 1) mVelocity[a] = 0;
                position[a] += mVelocity[a] * dt;
            } else {
                mVelocity[a] = 0;
            }
        }
        // Corrects the planned position before it is written, so clamped content isn't shown past
        // its end.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
        SetContentPosition(position);
    }
    if (mDragging && inertia && dt > 0 && mHasPrev) {
        const Vector2 newVelocity = (c->AnchoredPosition() - mPrevPosition) / dt;
        // Blends the measured speed in gradually, so one jerky frame doesn't decide the glide; a
        // frame of 0.02 s counts for 0.2.
        mVelocity = glm::mix(mVelocity, newVelocity, std::min(1.0f, dt * 10));
    }
    const Vector2 now = c->AnchoredPosition();
    // The first frame only records where the content starts.
    const bool moved = mHasPrev && now != mPrevPosition;
    // Stored before the event is raised, so a listener that moves the content causes another
    // report on the next frame.
    mPrevPosition = now;
    mHasPrev = true;
    if (moved) onValueChanged.Invoke(NormalizedPosition());
}

}  // namespace engine
