#pragma once

#include "engine/events/OwnedEvent.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

/// A value between a minimum and a maximum shown by a fill rectangle (or a filled image's fill
/// amount) and an optional handle; pressing or dragging sets the value from the pointer.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    /// The way the value grows.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// The fill rectangle; a filled image on it gets the fill amount instead of its anchors moving.
    Ref<RectTransform> fillRect;
    /// The handle rectangle; optional.
    Ref<RectTransform> handleRect;
    /// The way the value grows.
    Direction direction = Direction::LeftToRight;
    /// Raised with the new value on every change made through SetValue, the pointer or a new range.
    OwnedEvent<Slider, float> onValueChanged;

    /// Lowest value.
    float MinValue() const { return mMin; }
    /// Sets the lowest value (the value is clamped again and may change).
    void SetMinValue(float v);
    /// Highest value.
    float MaxValue() const { return mMax; }
    /// Sets the highest value (the value is clamped again and may change).
    void SetMaxValue(float v);
    /// True when values are rounded to whole numbers (halves to even).
    bool WholeNumbers() const { return mWholeNumbers; }
    /// Switches whole-number rounding.
    void SetWholeNumbers(bool v);
    /// The value.
    float Value() const { return mValue; }
    /// Sets the value (clamped and rounded), raising onValueChanged when it changes.
    void SetValue(float v) { Set(v, true); }
    /// Sets the value without raising the event.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    /// The value as 0..1 of the range (0 for an empty range).
    float NormalizedValue() const;
    /// Sets the value from 0..1 of the range.
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);

    float mMin = 0;
    float mMax = 1;
    bool mWholeNumbers = false;
    float mValue = 0;
};

}  // namespace engine
