#include "engine/ui/UIRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/UIWalk.h"

namespace engine {

std::vector<Graphic*> UIRaycaster::RaycastAll(Vector2 screenPoint) {
    Canvas::UpdateAllLayouts();
    std::vector<Graphic*> hits;
    std::vector<UIWalkItem> items;
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        if (!canvas->PixelRect().Contains(screenPoint)) continue;
        items.clear();
        UIWalk::Collect(*canvas, false, items);
        for (const UIWalkItem& item : items) {
            if (item.kind != UIWalkItem::Kind::Graphic) continue;
            if (!item.graphic->raycastTarget || !item.blocksRaycasts) continue;
            if (item.clipped && !item.clip.Contains(screenPoint)) continue;
            if (item.graphic->HitTest(screenPoint)) hits.push_back(item.graphic);
        }
    }
    return {hits.rbegin(), hits.rend()};
}

Graphic* UIRaycaster::Raycast(Vector2 screenPoint) {
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
