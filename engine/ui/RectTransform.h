#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

/// A transform laid out inside its parent's rectangle: anchors (fractions of the parent rectangle), a
/// pivot (fraction of its own rectangle), the pivot's offset from the anchors and the size beyond the
/// anchors' span. The anchored position is the truth; the local position follows it whenever the
/// parent rectangle changes, and setting the local position directly moves the anchored position.
class RectTransform : public Transform {
public:
    RectTransform() = default;
    ~RectTransform() override;

    /// Lower-left anchor as a fraction of the parent rectangle.
    Vector2 AnchorMin() const { return mAnchorMin; }
    /// Sets the lower-left anchor.
    void SetAnchorMin(Vector2 v);
    /// Upper-right anchor as a fraction of the parent rectangle.
    Vector2 AnchorMax() const { return mAnchorMax; }
    /// Sets the upper-right anchor.
    void SetAnchorMax(Vector2 v);
    /// Pivot as a fraction of the own rectangle (0,0 lower-left).
    Vector2 Pivot() const { return mPivot; }
    /// Sets the pivot; the rectangle moves around the unchanged anchored position.
    void SetPivot(Vector2 v);
    /// Position of the pivot relative to the anchor reference point.
    Vector2 AnchoredPosition() const { return mAnchoredPosition; }
    /// Sets the anchored position (z is kept).
    void SetAnchoredPosition(Vector2 v);
    /// Anchored position with the local z.
    Vector3 AnchoredPosition3D() const { return {mAnchoredPosition.x, mAnchoredPosition.y, LocalPosition().z}; }
    /// Sets the anchored position and the local z.
    void SetAnchoredPosition3D(Vector3 v);
    /// Size beyond the span of the anchors.
    Vector2 SizeDelta() const { return mSizeDelta; }
    /// Sets the size beyond the span of the anchors.
    void SetSizeDelta(Vector2 v);
    /// Offset of the lower-left corner from the lower-left anchor.
    Vector2 OffsetMin() const { return mAnchoredPosition - mSizeDelta * mPivot; }
    /// Moves the lower-left corner (the upper-right one stays).
    void SetOffsetMin(Vector2 v);
    /// Offset of the upper-right corner from the upper-right anchor.
    Vector2 OffsetMax() const { return mAnchoredPosition + mSizeDelta * (Vector2(1) - mPivot); }
    /// Moves the upper-right corner (the lower-left one stays).
    void SetOffsetMax(Vector2 v);
    /// Sets the size along one axis (0 = horizontal, 1 = vertical) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle in local space (origin at the pivot).
    Rect GetRect() const;
    /// Width and height of the rectangle.
    Vector2 Size() const { const Rect r = GetRect(); return {r.width, r.height}; }
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// Axis-aligned bounds of the world corners; for objects under a screen canvas this is in screen
    /// pixels with the origin at the bottom-left.
    Rect GetWorldRect() const;
    /// The parent's rectangle in the parent's local space (empty at the origin without a rect parent).
    Rect ParentRect() const;
    /// True when a world point (z ignored) lies inside the rectangle.
    bool ContainsWorldPoint(Vector2 world) const;

    /// Re-applies the layout to this transform and every rect transform below it.
    void RefreshLayout();

protected:
    void OnTransformChanged() override;

private:
    Vector2 AnchorReference(const Rect& parentRect) const;
    void ApplyLayout();

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mAnchoredPosition{0, 0};
    Vector2 mSizeDelta{100, 100};
    // The local position and parent this transform last placed itself at; a difference means someone
    // else moved or re-parented it.
    Vector3 mKnownLocal{0, 0, 0};
    const Transform* mKnownParent = nullptr;
    bool mApplying = false;
};

}  // namespace engine
