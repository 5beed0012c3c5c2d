/*
 * Gives a pooled row its place in the list: the index is rewritten each time the row is reused,
 * and the list sorts its rows by it. Both interfaces report that same number.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "ui/ICarouselScrollViewElement.h"
#include "ui/ICarouselScrollViewElementPublic.h"

namespace brenlow::ui {

/// The component on a CarouselScrollView's row template: the row's logical index and its rectangle.
class CarouselScrollViewElement : public engine::Behaviour,
                                  public ICarouselScrollViewElement,
                                  public ICarouselScrollViewElementPublic {
public:
    int ElementID() const override { return elemID; }
    void SetElementID(int id) override { elemID = id; }
    engine::RectTransform* RT() override;
    void DestroyElem() override;

    int ElemID() const override { return elemID; }
    engine::GameObject* GO() const override { return GetGameObject(); }

private:
    // Stays -1 until the list assigns an index; real ones start at 0.
    int elemID = -1;
    // Filled by the first RT() call and reused afterwards.
    engine::Ref<engine::RectTransform> mRT;
};

}  // namespace brenlow::ui
