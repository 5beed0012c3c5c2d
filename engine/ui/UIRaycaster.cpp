#include "engine/ui/UIRaycaster.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/UIWalk.h"

namespace engine {

namespace {

// Calls `hit` for every graphic under the point, in draw order (the top-most last). The lists are kept
// from call to call; a hit handler never raycasts again.
template <class F>
void ForEachHit(Vector2 screenPoint, F&& hit) {
    static std::vector<Canvas*> canvases;
    static std::vector<UIWalkItem> items;
    Canvas::UpdateAllLayouts();
    Canvas::InDrawOrder(canvases);
    for (Canvas* canvas : canvases) {
        if (!canvas->PixelRect().Contains(screenPoint)) continue;
        items.clear();
        UIWalk::Collect(*canvas, false, items);
        for (const UIWalkItem& item : items) {
            if (item.kind != UIWalkItem::Kind::Graphic) continue;
            if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
            if (item.clipped && !item.clip.Contains(screenPoint)) continue;
            if (item.graphic->HitTest(screenPoint)) hit(item.graphic);
        }
    }
}

}  // namespace

std::vector<Graphic*> UIRaycaster::RaycastAll(Vector2 screenPoint) {
    std::vector<Graphic*> hits;
    RaycastAll(screenPoint, hits);
    return hits;
}

void UIRaycaster::RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& hits) {
    hits.clear();
    ForEachHit(screenPoint, [&hits](Graphic* g) { hits.push_back(g); });
    std::reverse(hits.begin(), hits.end());
}

Graphic* UIRaycaster::Raycast(Vector2 screenPoint) {
    Graphic* top = nullptr;
    ForEachHit(screenPoint, [&top](Graphic* g) { top = g; });
    return top;
}

}  // namespace engine
