/*
 * Lays out a long list with a small pool of rows and recycles them as it scrolls. Init measures
 * the template, makes enough rows to cover the viewport plus a spare, sizes the content for the
 * whole list and only then listens to the scroll view. Each scroll change goes through onScroll to
 * moveElements, which shifts at most one row to the other end, re-sorts the pool and raises
 * OnElementChangedEvent. This relies on mElems staying in index order, so that its front and back
 * are the list's outermost rows.
 */
#include "ui/CarouselScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ui/CarouselScrollViewElement.h"

namespace brenlow::ui {

void CarouselScrollView::Awake() { mScrollRect = GetComponent<engine::ScrollRect>(); }

// Rows hang down from the content's top edge, so y is negative: with no padding, height 100 and
// spacing 10, row 3 sits at -330.
float CarouselScrollView::rowY(int index) const {
    return -(paddingTop + static_cast<float>(index) * (mElemHeight + elSpacing));
}

CarouselScrollViewElement* CarouselScrollView::makeElem(int index) {
    engine::GameObject* go = engine::Instantiate(elemTemplate.Get(), contentRT.Get());
    auto* elem = go ? go->GetComponent<CarouselScrollViewElement>() : nullptr;
    if (!elem) return nullptr;
    engine::RectTransform* rt = elem->RT();
    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalPosition({0, 0, 0});
    rt->SetAnchoredPosition({0, rowY(index)});
    elem->SetElementID(index);
    mElems.emplace_back(elem);
    ++mCreatedElemsCnt;
    return elem;
}

std::vector<ICarouselScrollViewElementPublic*> CarouselScrollView::Init(int elemsCount) {
    std::vector<ICarouselScrollViewElementPublic*> result;
    engine::ScrollRect* scroll = mScrollRect.Get();
    engine::GameObject* templ = elemTemplate.Get();
    engine::RectTransform* content = contentRT.Get();
    engine::RectTransform* viewPort = viewPortRT.Get();
    if (!scroll || !templ || !content || !viewPort || !templ->GetComponent<CarouselScrollViewElement>()) {
        engine::Log::Error("[CarouselScrollView::Init] needs a scroll view, a viewport, a content and a row template");
        return result;
    }
    // Rows of an earlier list go first: otherwise they would stay in the content under the new ones.
    ClearElems();
    // Disconnected before the jump to the top and connected again after the rows are built, so
    // onScroll does not run during the rebuild.
    mScrolled.Disconnect();
    scroll->SetVerticalNormalizedPosition(1);
    mCreatedElemsCnt = 0;
    mExistsTempElement = false;
    templ->SetActive(true);
    mAllElemsCntCount = std::max(elemsCount, 0);
    auto* templRT = dynamic_cast<engine::RectTransform*>(templ->GetTransform());
    mElemHeight = templRT ? templRT->Size().y : 0;
    mViewPortHeight = viewPort->Size().y;

    // Rows are added until they and both paddings cover the viewport. With a viewport of 500, rows
    // of 100, spacing 10 and no padding, four rows use 430 and five use 540, so the loop stops at
    // five.
    for (int i = 0; i < mAllElemsCntCount; ++i) {
        if (!makeElem(i)) break;
        const float rows = static_cast<float>(i + 1);
        const float used = paddingTop + rows * mElemHeight + (rows - 1) * elSpacing + paddingBottom;
        if (used >= mViewPortHeight) break;
    }
    // The count of rows made so far is also the next free index. When every logical row already
    // has an object there is no spare, and moveElements then does nothing.
    if (mCreatedElemsCnt < mAllElemsCntCount && makeElem(mCreatedElemsCnt)) mExistsTempElement = true;

    templ->SetActive(false);
    const float count = static_cast<float>(mAllElemsCntCount);
    // Sized for all logical rows, not just those made, so the scroll range fits the full list: 20
    // rows of 100 with spacing 10 give 2190. The max keeps an empty list from subtracting a gap.
    content->SetSizeWithCurrentAnchors(
        1, paddingTop + mElemHeight * count + elSpacing * std::max(count - 1, 0.0f) + paddingBottom);

    mScrolled = scroll->onValueChanged.Connect(this, &CarouselScrollView::onScroll);
    mLastScrollRectPos = scroll->VerticalNormalizedPosition();
    for (const auto& e : mElems) {
        if (CarouselScrollViewElement* elem = e.Get()) result.push_back(elem);
    }
    return result;
}

void CarouselScrollView::onScroll(engine::Vector2 position) {
    // The normalized position is 1 at the top and 0 at the end, so a falling value means the
    // content moves up and later rows come into view.
    const MoveTypes moveType = position.y < mLastScrollRectPos ? MoveTypes::UP : MoveTypes::DOWN;
    mLastScrollRectPos = position.y;
    moveElements(moveType);
}

bool CarouselScrollView::fullyVisible(CarouselScrollViewElement* elem) const {
    const engine::RectTransform* content = contentRT.Get();
    if (!content) return false;
    const float y = elem->RT()->AnchoredPosition().y;
    const float c = content->AnchoredPosition().y;
    // The first test keeps the row's bottom edge above the viewport's lower edge, the second its
    // top edge below the upper one. With viewport 500, height 100 and the content at 0, a row at
    // -300 passes and one at -450 fails.
    return mViewPortHeight + (y - mElemHeight) + c >= 0 && y + c <= 0;
}

void CarouselScrollView::moveElements(MoveTypes moveType) {
    if (!mExistsTempElement || mElems.size() < 2) return;
    CarouselScrollViewElement* first = mElems.front().Get();
    CarouselScrollViewElement* last = mElems.back().Get();
    if (!first || !last) return;
    const float step = mElemHeight + elSpacing;
    CarouselScrollViewElement* moved = nullptr;
    if (moveType == MoveTypes::UP) {
        // Nothing moves once the last logical row is in the pool, or until the current last row
        // has come fully into view.
        if (last->ElementID() >= mAllElemsCntCount - 1 || !fullyVisible(last)) return;
        first->RT()->SetAsLastSibling();
        first->RT()->SetAnchoredPosition({first->RT()->AnchoredPosition().x, last->RT()->AnchoredPosition().y - step});
        // With rows 0 to 5 in the pool, row 0 becomes row 6, one step below row 5.
        first->SetElementID(last->ElementID() + 1);
        moved = first;
    } else {
        if (first->ElementID() <= 0 || !fullyVisible(first)) return;
        last->RT()->SetAsFirstSibling();
        last->RT()->SetAnchoredPosition({last->RT()->AnchoredPosition().x, first->RT()->AnchoredPosition().y + step});
        last->SetElementID(first->ElementID() - 1);
        moved = last;
    }
    // Sorted before the event goes out, so the front and back are right again if a listener
    // scrolls the list.
    sortElems();
    OnElementChangedEvent.Invoke(moved);
}

void CarouselScrollView::sortElems() {
    std::stable_sort(mElems.begin(), mElems.end(), [](const auto& a, const auto& b) {
        const CarouselScrollViewElement* ea = a.Get();
        const CarouselScrollViewElement* eb = b.Get();
        // A row whose object is gone counts as -1 and sorts to the front, where moveElements sees
        // it and stops.
        return (ea ? ea->ElementID() : -1) < (eb ? eb->ElementID() : -1);
    });
}

void CarouselScrollView::GoToIndex(int needindex) {
    engine::ScrollRect* scroll = mScrollRect.Get();
    const engine::RectTransform* content = contentRT.Get();
    const engine::RectTransform* viewPort = viewPortRT.Get();
    if (!scroll || !content || !viewPort) return;
    const float room = content->Size().y - viewPort->Size().y;
    // A list that fits its window has nowhere to scroll (and the division below would be by zero or
    // turn the target round).
    if (room <= 0) return;
    // With a scroll room of 1690 and a step of 110, row 5 gives 1 - 550 / 1690, about 0.67. Rows
    // too near the end give a negative value and clamp to 0.
    const float target = std::clamp(1.0f - (mElemHeight + elSpacing) * static_cast<float>(needindex) / room, 0.0f, 1.0f);
    float position = scroll->VerticalNormalizedPosition();
    // Walks down in small steps instead of one jump, because each onScroll call recycles one row
    // at most.
    while (target < position) {
        position = std::max(position - 0.005f, 0.0f);
        scroll->SetVerticalNormalizedPosition(position);
        onScroll({scroll->NormalizedPosition().x, position});
        if (position <= 0) break;
    }
}

void CarouselScrollView::ClearElems() {
    for (const auto& e : mElems) {
        if (CarouselScrollViewElement* elem = e.Get()) elem->DestroyElem();
    }
    mElems.clear();
}

}  // namespace brenlow::ui
