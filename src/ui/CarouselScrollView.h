#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace brenlow::ui {

class CarouselScrollViewElement;
class ICarouselScrollViewElementPublic;

/// A vertical list of many logical rows over the scroll view on the same object, drawn with only as
/// many row objects as fit the viewport and one spare: as the list scrolls, the row that left the view
/// moves to the other end and is told its new index, for the user to fill again.
class CarouselScrollView : public engine::Behaviour {
public:
    /// Which way the list moved.
    enum class MoveTypes { UP = 0, DOWN = 1 };

    /// The visible window.
    engine::Ref<engine::RectTransform> viewPortRT;
    /// The moving content the rows live in (anchored at the top, pivot on its upper edge).
    engine::Ref<engine::RectTransform> contentRT;
    /// The row template, carrying a CarouselScrollViewElement (pivot on its upper edge).
    engine::Ref<engine::GameObject> elemTemplate;
    /// Room above the first row.
    float paddingTop = 0;
    /// Room below the last row.
    float paddingBottom = 0;
    /// Room between rows.
    float elSpacing = 0;
    /// Raised with a row that has just been given a new index.
    engine::OwnedEvent<CarouselScrollView, ICarouselScrollViewElementPublic*> OnElementChangedEvent;

    /// Builds the rows for a list of `elemsCount` logical rows, after removing those of an earlier
    /// list, and scrolls to the top; returns the row objects in index order.
    std::vector<ICarouselScrollViewElementPublic*> Init(int elemsCount);
    /// Scrolls down until the row `needindex` is at the top (or the end of the list is reached);
    /// never scrolls back up.
    void GoToIndex(int needindex);
    /// Destroys every row object.
    void ClearElems();

    /// Logical rows of the list.
    int ElemsCount() const { return mAllElemsCntCount; }
    /// Row objects made for the list.
    int CreatedElemsCount() const { return mCreatedElemsCnt; }
    /// True when a spare row exists (not every logical row has a row object).
    bool HasSpareElement() const { return mExistsTempElement; }

protected:
    void Awake() override;

private:
    CarouselScrollViewElement* makeElem(int index);
    void onScroll(engine::Vector2 position);
    void moveElements(MoveTypes moveType);
    bool fullyVisible(CarouselScrollViewElement* elem) const;
    float rowY(int index) const;
    void sortElems();

    engine::Ref<engine::ScrollRect> mScrollRect;
    std::vector<engine::Ref<CarouselScrollViewElement>> mElems;
    int mAllElemsCntCount = 0;
    int mCreatedElemsCnt = 0;
    float mElemHeight = 0;
    float mViewPortHeight = 0;
    bool mExistsTempElement = false;
    float mLastScrollRectPos = 1;
    engine::EventConnection mScrolled;
};

}  // namespace brenlow::ui
