/*
 * Keeps a transform's local position in step with its anchors, pivot, anchored position and size
 * delta. Setters store a layout value and call ApplyLayout, or RefreshLayout when the rectangle
 * may change and the children must follow. In the other direction, OnTransformChanged turns an
 * outside move back into an anchored position. mKnownLocal, mKnownParent and mApplying tell the
 * two directions apart.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

RectTransform::~RectTransform() = default;

void RectTransform::SetAnchorMin(Vector2 v) {
    mAnchorMin = v;
    RefreshLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    mAnchorMax = v;
    RefreshLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    mPivot = v;
    RefreshLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    mAnchoredPosition = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    mAnchoredPosition = {v.x, v.y};
    // ApplyLayout takes z from mKnownLocal, so the new depth has to be stored there first.
    mKnownLocal.z = v.z;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    mSizeDelta = v;
    RefreshLayout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 shift = v - OffsetMin();
    mSizeDelta -= shift;
    // The pivot moves by its share of the shift so that the opposite corner stays put. On one axis
    // with size 100, pivot 0.5 and position 0, moving the offset from -50 to -30 gives size 80 and
    // position 10; the upper offset is still 10 + 40 = 50.
    mAnchoredPosition += shift * (Vector2(1) - mPivot);
    RefreshLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 shift = v - OffsetMax();
    mSizeDelta += shift;
    mAnchoredPosition += shift * mPivot;
    RefreshLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    const Rect pr = ParentRect();
    const float parentSize = a == 0 ? pr.width : pr.height;
    // The anchors already supply part of the size: with a parent 800 wide and anchors at 0.25 and
    // 0.75 they span 400, so a size of 500 stores a delta of 100.
    mSizeDelta[a] = size - parentSize * (mAnchorMax[a] - mAnchorMin[a]);
    RefreshLayout();
}

// With no rect parent the anchors span nothing, so the size is the size delta alone.
Rect RectTransform::ParentRect() const {
    if (const auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
    return {};
}

Rect RectTransform::GetRect() const {
    const Rect pr = ParentRect();
    const Vector2 size = Vector2(pr.width, pr.height) * (mAnchorMax - mAnchorMin) + mSizeDelta;
    return {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    // The pivot sits at the point of the anchor span that the pivot names, plus the anchored position.
    const Vector2 anchor = mAnchorMin + (mAnchorMax - mAnchorMin) * mPivot;
    return Vector2(pr.x, pr.y) + Vector2(pr.width, pr.height) * anchor;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.YMax(), 0}), TransformPoint({r.XMax(), r.YMax(), 0}),
            TransformPoint({r.XMax(), r.y, 0})};
}

Rect RectTransform::GetWorldRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    const Matrix4 toLocal = WorldToLocal();
    // Project along the local z axis so a tilted rectangle still answers for its flat footprint.
    const Vector4 local = toLocal * Vector4(world, 0, 1);
    return GetRect().Contains({local.x, local.y});
}

void RectTransform::ApplyLayout() {
    const Vector2 xy = AnchorReference(ParentRect()) + mAnchoredPosition;
    // Recorded before the move, so that OnTransformChanged later sees this position as the
    // layout's own.
    mKnownLocal = {xy.x, xy.y, mKnownLocal.z};
    mKnownParent = Parent();
    if (LocalPosition() == mKnownLocal) return;
    // Guards against OnTransformChanged reading the layout's own move as an outside one.
    mApplying = true;
    SetLocalPosition(mKnownLocal);
    mApplying = false;
}

// Parents are placed before their children; the walk continues only through direct children that
// are rect transforms.
void RectTransform::RefreshLayout() {
    ApplyLayout();
    for (Transform* child : Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->RefreshLayout();
    }
}

void RectTransform::OnTransformChanged() {
    if (mApplying) return;
    const Vector3 local = LocalPosition();
    if (Parent() != mKnownParent) {
        mKnownParent = Parent();
        if (local == mKnownLocal) {
            // Re-parented without keeping the world pose: keep the layout values inside the new parent.
            RefreshLayout();
            return;
        }
    }
    if (local == mKnownLocal) return;
    // Moved directly (a tween, a copy, a re-parent keeping the world pose): the anchored position follows.
    mAnchoredPosition = Vector2(local.x, local.y) - AnchorReference(ParentRect());
    mKnownLocal = local;
}

}  // namespace engine
