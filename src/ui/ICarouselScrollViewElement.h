#pragma once

namespace engine {
class RectTransform;
}

namespace brenlow::ui {

/// A row of a CarouselScrollView as the list itself handles it.
class ICarouselScrollViewElement {
public:
    virtual ~ICarouselScrollViewElement() = default;
    /// The logical row this row object shows (−1 before it gets one).
    virtual int ElementID() const = 0;
    /// Gives the row object a logical row.
    virtual void SetElementID(int id) = 0;
    /// The row's rectangle.
    virtual engine::RectTransform* RT() = 0;
    /// Destroys the row object.
    virtual void DestroyElem() = 0;
};

}  // namespace brenlow::ui
