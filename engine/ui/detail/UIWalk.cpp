/*
 * Flattens a canvas's object tree into a list of steps that drawing, hit testing and visibility
 * queries replay in order. Collect seeds the state with the groups above the canvas, then Visit
 * goes down the tree: it folds in the object's own groups, lists its graphics, and surrounds the
 * children with PushClip and PopClip when a mask applies. State passes by value, so what an object
 * changes reaches its descendants but not its siblings.
 */
#include "engine/ui/detail/UIWalk.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct WalkState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Clamping gives disjoint areas zero size: x spans 0 to 10 and 20 to 30 yield 10 - 20, raised
    // to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Visit(const GameObject* go, WalkState state, bool forDrawing, std::vector<UIWalkItem>& out) {
    if (!go->ActiveInHierarchy()) return;
    // One pass over the components (the transform, always first, is skipped): groups change the
    // state of everything on and below this object, so graphics are listed after the pass.
    const Mask* mask = nullptr;
    // The first eight graphics stay on the stack; the vector takes the rest, listed after them, so
    // component order holds.
    Graphic* graphics[8];
    std::size_t graphicCount = 0;
    std::vector<Graphic*> moreGraphics;
    const Component* transform = go->GetTransform();
    for (const auto& c : go->Components()) {
        if (c.get() == transform) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) {
            if (!g->Enabled() || World::IsPendingDestroy(g)) continue;
            if (graphicCount < std::size(graphics)) {
                graphics[graphicCount++] = g;
            } else {
                moreGraphics.push_back(g);
            }
        } else if (auto* grp = dynamic_cast<const CanvasGroup*>(c.get())) {
            if (!grp->Enabled()) continue;
            const float a = std::clamp(grp->alpha, 0.0f, 1.0f);
            if (grp->ignoreParentGroups) {
                // Replaces the inherited state, including the effect of a group earlier on this
                // same object.
                state.alpha = a;
                state.interactable = grp->interactable;
                state.blocksRaycasts = grp->blocksRaycasts;
            } else {
                // Alpha multiplies down the tree: 0.5 under 0.5 gives 0.25.
                state.alpha *= a;
                state.interactable = state.interactable && grp->interactable;
                state.blocksRaycasts = state.blocksRaycasts && grp->blocksRaycasts;
            }
        } else if (auto* m = dynamic_cast<const Mask*>(c.get()); m && m->Enabled()) {
            mask = m;
        }
    }
    // Leaves before a PushClip is written, so the pairs stay balanced. A descendant that ignores
    // parent groups is skipped as well.
    if (forDrawing && state.alpha <= 0) return;
    auto list = [&](Graphic* g) {
        UIWalkItem item;
        item.graphic = g;
        item.groupAlpha = state.alpha;
        item.interactable = state.interactable;
        item.blocksRaycasts = state.blocksRaycasts;
        item.clipped = state.clipped;
        // Still the clip from above: the mask's own area is applied after the graphics are listed,
        // so it does not limit them.
        item.clip = state.clip;
        item.drawn = !mask || mask->showMaskGraphic;
        out.push_back(item);
    };
    for (std::size_t i = 0; i < graphicCount; ++i) list(graphics[i]);
    for (Graphic* g : moreGraphics) list(g);
    const auto* rt = dynamic_cast<const RectTransform*>(go->GetTransform());
    const bool clips = mask && rt;
    if (clips) {
        const Rect area = rt->GetWorldRect();
        state.clip = state.clipped ? Intersect(state.clip, area) : area;
        state.clipped = true;
        UIWalkItem push;
        push.kind = UIWalkItem::Kind::PushClip;
        push.clip = state.clip;
        push.clipped = true;
        out.push_back(push);
    }
    for (const Transform* child : go->GetTransform()->Children()) Visit(child->GetGameObject(), state, forDrawing, out);
    if (clips) {
        UIWalkItem pop;
        pop.kind = UIWalkItem::Kind::PopClip;
        out.push_back(pop);
    }
}

}  // namespace

void UIWalk::Collect(const Canvas& canvas, bool forDrawing, std::vector<UIWalkItem>& out) {
    const GameObject* root = canvas.GetGameObject();
    WalkState state;
    // Groups above the canvas object (rare, but a canvas may sit under a faded parent) count too.
    if (const Transform* parent = root->GetTransform()->Parent()) {
        // Starts at the parent because Visit applies the root's own groups; starting at the root
        // would count an alpha of 0.5 twice, giving 0.25.
        const CanvasGroup::State above = CanvasGroup::Combined(parent->GetGameObject());
        state.alpha = above.alpha;
        state.interactable = above.interactable;
        state.blocksRaycasts = above.blocksRaycasts;
    }
    Visit(root, state, forDrawing, out);
}

}  // namespace engine
