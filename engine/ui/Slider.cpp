/*
 * Keeps a value within a range and shows it through anchors or a fill amount. Pointer positions
 * become a fraction of the track, then a value; changes from the pointer, from code or from a new
 * range all meet in Set, which clamps, updates the visuals and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

int AxisOf(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }

}  // namespace

float Slider::ClampValue(float v) const {
    if (!std::isfinite(v)) v = mMin;
    // Sorting the ends allows a minimum above the maximum; std::clamp requires its bounds in
    // order.
    const float lo = std::min(mMin, mMax), hi = std::max(mMin, mMax);
    v = std::clamp(v, lo, hi);
    if (mWholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    const bool changed = next != mValue;
    mValue = next;
    // Runs even when the value is the same, because a new range moves its place on the track.
    // Listeners are called afterwards and find the visuals up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(mValue);
}

void Slider::SetMinValue(float v) {
    mMin = v;
    // Setting the current value again applies the new bound: a value of 0.2 under a new minimum of
    // 0.5 becomes 0.5 and raises the event.
    Set(mValue, true);
}

void Slider::SetMaxValue(float v) {
    mMax = v;
    Set(mValue, true);
}

void Slider::SetWholeNumbers(bool v) {
    mWholeNumbers = v;
    Set(mValue, true);
}

float Slider::NormalizedValue() const {
    if (mMax == mMin) return 0;
    // Also holds for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((mValue - mMin) / (mMax - mMin), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    if (!std::isfinite(v)) return;
    SetValue(mMin + (mMax - mMin) * std::clamp(v, 0.0f, 1.0f));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    const float n = NormalizedValue();
    // The fill spans its whole area across the axis; along it, up to the value (a filled image
    // keeps the whole area and shows the value through its fill amount).
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        auto* image = fill->GetGameObject()->GetComponent<Image>();
        if (image && image->type == DrawImageMode::Filled) {
            image->SetFillAmount(n);
        } else if (reversed) {
            // At 0.25, a reversed fill spans anchors 0.75..1, a forward one 0..0.25.
            lo[axis] = 1 - n;
        } else {
            hi[axis] = n;
        }
        if (lo != fill->AnchorMin()) fill->SetAnchorMin(lo);
        if (hi != fill->AnchorMax()) fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Equal anchors along the axis pin the handle to one point, while across it the anchors
        // span the whole parent.
        lo[axis] = hi[axis] = reversed ? 1 - n : n;
        if (lo != handle->AnchorMin()) handle->SetAnchorMin(lo);
        if (hi != handle->AnchorMax()) handle->SetAnchorMax(hi);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The track is the rectangle the handle or the fill moves in (their parent), else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = dynamic_cast<RectTransform*>(h->Parent());
    if (!track) {
        if (RectTransform* f = fillRect.Get()) track = dynamic_cast<RectTransform*>(f->Parent());
    }
    if (!track) track = dynamic_cast<RectTransform*>(GetTransform());
    if (!track) return;
    const Rect r = track->GetRect();
    const Vector3 local = track->InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
    const int axis = AxisOf(direction);
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // Subtracting the rectangle's own start makes the fraction independent of the local origin: on
    // a track from -100 with size 200, a local 50 gives 0.75, or 0.25 once reversed.
    float n = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    if (Reversed(direction)) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    // The base runs first, so the press is recorded even when a locked control leaves its value
    // alone.
    Selectable::OnPointerDown(eventData);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(eventData.position);
}

// Turns off the drag threshold, so small pointer moves can already adjust the value.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
