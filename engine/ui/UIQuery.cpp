/*
 * Answers whether an object shows on screen, where it is, and whether a pointer would reach it.
 * Rectangles come from the rect transform after all layouts are updated. Visibility walks the
 * object's canvas through UIWalk, so it uses the same group alpha and clip areas as drawing does,
 * while reachability asks UIRaycaster what lies at the centre. The two can differ: a visible
 * object may be covered by another graphic.
 */
#include "engine/ui/UIQuery.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/detail/UIWalk.h"

namespace engine {

namespace {

const RectTransform* RectOf(const GameObject* go) {
    return go ? dynamic_cast<const RectTransform*>(go->GetTransform()) : nullptr;
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap, so a from x 0 to 10
    // and b from 10 to 20 fail at 10 < 10.
    return a.width > 0 && a.height > 0 && a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

}  // namespace

std::optional<Rect> UIQuery::ScreenRectOf(const GameObject* go) {
    const RectTransform* rt = RectOf(go);
    if (!rt) return std::nullopt;
    Canvas::UpdateAllLayouts();
    return rt->GetWorldRect();
}

std::optional<Vector2> UIQuery::ScreenCenterOf(const GameObject* go) {
    const auto r = ScreenRectOf(go);
    if (!r) return std::nullopt;
    return r->Center();
}

bool UIQuery::IsVisible(const GameObject* go) {
    if (!go || !go->ActiveInHierarchy()) return false;
    const auto rect = ScreenRectOf(go);
    if (!rect) return false;
    const Canvas* root = nullptr;
    for (Canvas* c : Canvas::InDrawOrder()) {
        // No early exit: the last matching canvas in draw order is the one walked.
        if (go->GetTransform()->IsChildOf(c->GetTransform())) root = c;
    }
    if (!root || !Overlaps(*rect, root->PixelRect())) return false;
    // Walk the canvas for the groups' alpha and the masks over this object (or its nearest ancestor
    // that the walk lists through a graphic); an object without a graphic of its own counts as
    // visible when nothing above it fades it out.
    std::vector<UIWalkItem> items;
    // Passing false keeps subtrees faded to zero in the list, so a faded graphic is found and
    // rejected below.
    UIWalk::Collect(*root, false, items);
    std::vector<Rect> clips;
    for (const UIWalkItem& item : items) {
        if (item.kind == UIWalkItem::Kind::PushClip) {
            clips.push_back(item.clip);
            continue;
        }
        if (item.kind == UIWalkItem::Kind::PopClip) {
            clips.pop_back();
            continue;
        }
        if (item.graphic->GetGameObject() != go) continue;
        if (!item.drawn || item.graphic->FinalColor(item.groupAlpha).a <= 0) return false;
        // The clip already combines the nested masks above the graphic, so one test is enough.
        return !item.clipped || Overlaps(*rect, item.clip);
    }
    if (CanvasGroup::Combined(go).alpha <= 0) return false;
    // No graphic on the object: check the masks on its ancestors directly.
    for (const Transform* t = go->GetTransform()->Parent(); t; t = t->Parent()) {
        const GameObject* o = t->GetGameObject();
        auto* m = o->GetComponent<Mask>();
        const auto* mrt = RectOf(o);
        if (m && m->Enabled() && mrt && !Overlaps(*rect, mrt->GetWorldRect())) return false;
    }
    return true;
}

GameObject* UIQuery::FindVisible(const std::string& name) {
    for (RectTransform* rt : FindObjectsOfType<RectTransform>()) {
        GameObject* go = rt->GetGameObject();
        if (go->Name() == name && IsVisible(go)) return go;
    }
    return nullptr;
}

GameObject* UIQuery::ObjectAt(Vector2 screenPoint) {
    Graphic* g = UIRaycaster::Raycast(screenPoint);
    return g ? g->GetGameObject() : nullptr;
}

bool UIQuery::IsReachable(const GameObject* go) {
    const auto c = ScreenCenterOf(go);
    // An inactive object can still have a centre, since ScreenRectOf does not look at activity;
    // hence the separate test.
    if (!c || !go->ActiveInHierarchy()) return false;
    const GameObject* hit = ObjectAt(*c);
    return hit && hit->GetTransform()->IsChildOf(go->GetTransform());
}

}  // namespace engine
