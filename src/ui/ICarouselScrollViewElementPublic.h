#pragma once

#include "engine/core/GameObject.h"

namespace brenlow::ui {

/// A row of a CarouselScrollView as its user sees it: which logical row it shows, and its object to fill.
class ICarouselScrollViewElementPublic {
public:
    virtual ~ICarouselScrollViewElementPublic() = default;
    /// The logical row this row object shows.
    virtual int ElemID() const = 0;
    /// The row object.
    virtual engine::GameObject* GO() const = 0;
    /// A component of type T on the row object, or null.
    template <class T>
    T* GetElementComponent() const {
        engine::GameObject* go = GO();
        return go ? go->GetComponent<T>() : nullptr;
    }
};

}  // namespace brenlow::ui
