#pragma once

#include "engine/events/OwnedEvent.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

/// A scroll view: dragging moves its content inside the viewport; released, the content glides on
/// with inertia that decays by `decelerationRate` per second, and is pulled back (elastic) or held
/// (clamped) at the ends. `onValueChanged` reports the normalized position whenever the content moved.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    /// What happens at the ends.
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// The moving rectangle.
    Ref<RectTransform> content;
    /// The visible window; none uses the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    /// Scrolls sideways.
    bool horizontal = false;
    /// Scrolls up and down.
    bool vertical = true;
    /// Behaviour at the ends.
    MovementType movementType = MovementType::Elastic;
    /// Time (seconds) an elastic pull-back takes, roughly.
    float elasticity = 0.1f;
    /// Keeps moving after release.
    bool inertia = true;
    /// Fraction of the speed left after one second.
    float decelerationRate = 0.135f;
    /// Raised with the normalized position when the content moved this frame.
    OwnedEvent<ScrollRect, Vector2> onValueChanged;

    /// Content speed in canvas units per second.
    Vector2 Velocity() const { return mVelocity; }
    /// Sets the content speed.
    void SetVelocity(Vector2 v) { mVelocity = v; }
    /// Stops any glide.
    void StopMovement() { mVelocity = {0, 0}; }
    /// Position of the content in 0..1 on each axis (0 left/bottom, 1 right/top).
    Vector2 NormalizedPosition() const;
    /// Moves the content to a normalized position (clamped to 0..1) and stops the glide.
    void SetNormalizedPosition(Vector2 v);
    /// Vertical normalized position (1 = top).
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    /// Sets the vertical normalized position.
    void SetVerticalNormalizedPosition(float v);
    /// True while the pointer drags the content.
    bool IsDragging() const { return mDragging; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min{0, 0};
        Vector2 max{0, 0};
        Vector2 Size() const { return max - min; }
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    bool LocalPointer(Vector2 screen, Vector2& out) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedAxis(float value, int axis);

    Vector2 mVelocity{0, 0};
    Vector2 mPointerStart{0, 0};
    Vector2 mContentStart{0, 0};
    Vector2 mPrevPosition{0, 0};
    bool mDragging = false;
    bool mHasPrev = false;
};

}  // namespace engine
