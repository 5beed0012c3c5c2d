/*
 * Enabled canvases keep their object ids in one shared list, and the static functions look those
 * ids up again on each call. Layout takes a root's pixel area, divides it by the scale factor and
 * writes the result to the rect transform, whose local scale then turns canvas units back into
 * pixels. Draw order starts from the same list, drops nested canvases and sorts the remaining
 * roots by camera, sorting order, scene and hierarchy.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Ids rather than pointers: a canvas that somehow went without OnDisable is skipped, never touched.
std::vector<ObjectId>& RegistryIds() {
    static std::vector<ObjectId> ids;
    return ids;
}

// Keeps enabling order, which the later stable sort falls back on for full ties.
void Registry(std::vector<Canvas*>& out) {
    out.clear();
    for (ObjectId id : RegistryIds()) {
        if (auto* c = dynamic_cast<Canvas*>(Object::Find(id)); c && c->IsActiveAndEnabled()) out.push_back(c);
    }
}

std::vector<Canvas*> Registry() {
    std::vector<Canvas*> out;
    Registry(out);
    return out;
}

// Counts the parents above `t`, so a top-level transform has depth 0; `t` must not be null.
int Depth(const Transform* t) {
    int d = 0;
    for (; t->Parent(); t = t->Parent()) ++d;
    return d;
}

// True when `a` comes before `b` in a pre-order walk of their scene (an ancestor before its children,
// siblings by index).
bool BeforeInHierarchy(const Transform* a, const Transform* b) {
    if (a == b) return false;
    int da = Depth(a), db = Depth(b);
    const Transform* x = a;
    const Transform* y = b;
    // Lift the deeper side first: with depths 4 and 2, x climbs two parents and y stays, so both
    // can then climb in step.
    while (da > db) {
        x = x->Parent();
        --da;
    }
    while (db > da) {
        y = y->Parent();
        --db;
    }
    if (x == y) return a == x;  // one is the other's ancestor: the ancestor first
    // Stops once both share a parent. For two separate top-level trees that parent is null, and
    // the sibling indices of their top objects decide.
    while (x->Parent() != y->Parent()) {
        x = x->Parent();
        y = y->Parent();
    }
    return x->GetSiblingIndex() < y->GetSiblingIndex();
}

// Scenes other than the active and the persistent one share rank 2, so their canvases are told
// apart by hierarchy alone.
int SceneRank(const GameObject* go) {
    const Scene* scene = go->GetScene();
    if (scene == SceneManager::ActiveScene()) return 0;
    if (scene == SceneManager::DontDestroyOnLoadScene()) return 1;
    return 2;
}

}  // namespace

void Canvas::OnEnable() {
    auto& ids = RegistryIds();
    // A second entry for the same id would make the canvas be laid out and listed twice.
    if (std::find(ids.begin(), ids.end(), Id()) == ids.end()) ids.push_back(Id());
    UpdateLayout();
}

void Canvas::OnDisable() {
    auto& ids = RegistryIds();
    ids.erase(std::remove(ids.begin(), ids.end(), Id()), ids.end());
}

std::vector<Canvas*> Canvas::AllEnabled() { return Registry(); }

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent()) {
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return false;
    }
    return true;
}

// Layout area and draw order both rely on this result, so a camera canvas whose camera is disabled
// falls back to the full screen and the overlay rank together.
const Camera* Canvas::RenderCamera() const {
    if (renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    const Camera* cam = worldCamera.Get();
    return cam && cam->IsActiveAndEnabled() ? cam : nullptr;
}

float Canvas::ScaleFactor() const {
    const Rect area = PixelRect();
    auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1;
    const float s = scaler->ScaleFor({area.width, area.height});
    // UpdateLayout divides by this value, so zero, negative and NaN scales become 1.
    return s > 0 ? s : 1;
}

Rect Canvas::PixelRect() const {
    if (const Camera* cam = RenderCamera()) return cam->PixelRect();
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Canvas::UpdateLayout() {
    RectTransform* rt = GetRectTransform();
    // Nested canvases are left alone; only a root takes its size from the screen.
    if (!rt || !IsRootCanvas()) return;
    const Rect area = PixelRect();
    const float s = ScaleFactor();
    // An area of 1080 x 1920 at scale 2 gives 540 x 960 units, and the local scale of 2 set below
    // covers the full area again.
    const Vector2 size{area.width / s, area.height / s};
    // Setters re-lay out the whole tree, so only touch what changed.
    if (rt->AnchorMin() != Vector2(0) || rt->AnchorMax() != Vector2(0)) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
    }
    if (rt->Pivot() != Vector2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    // The pivot is centred, so the position is the middle of the area: a viewport starting at x
    // 100 and 800 wide gives x 500.
    const Vector2 centre = area.Center();
    if (rt->AnchoredPosition() != centre || rt->LocalPosition().z != 0) rt->SetAnchoredPosition3D({centre.x, centre.y, 0});
    if (rt->LocalScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
    if (rt->LocalRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

void Canvas::UpdateAllLayouts() {
    // Kept between calls to reuse its memory, so a layout update must not call this function again
    // while the loop is running.
    static std::vector<Canvas*> canvases;
    Registry(canvases);
    for (Canvas* c : canvases) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> roots;
    InDrawOrder(roots);
    return roots;
}

void Canvas::InDrawOrder(std::vector<Canvas*>& roots) {
    Registry(roots);
    std::erase_if(roots, [](const Canvas* c) { return !c->IsRootCanvas(); });
    // Cameras in depth order (ties keep their enabling order), overlays after every camera.
    const std::vector<Camera*>& cams = Camera::Enabled();
    // Ranks a camera by counting those that come before it: depths 5, 0, 5 give ranks 1, 0, 2.
    // Canvases without a usable camera get the largest value and sort last.
    auto cameraRank = [&cams](const Canvas* c) -> std::size_t {
        const Camera* cam = c->RenderCamera();
        if (!cam) return std::numeric_limits<std::size_t>::max();
        const std::size_t mine = static_cast<std::size_t>(std::find(cams.begin(), cams.end(), cam) - cams.begin());
        std::size_t rank = 0;
        for (std::size_t i = 0; i < cams.size(); ++i) {
            if (cams[i]->depth < cam->depth || (cams[i]->depth == cam->depth && i < mine)) ++rank;
        }
        return rank;
    };
    // By camera, then sorting order, then scene and hierarchy order. An insertion sort: a handful of
    // canvases, stable, and no heap.
    auto before = [&](const Canvas* a, const Canvas* b) {
        const std::size_t ra = cameraRank(a), rb = cameraRank(b);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        const int sa = SceneRank(a->GetGameObject()), sb = SceneRank(b->GetGameObject());
        if (sa != sb) return sa < sb;
        return BeforeInHierarchy(a->GetTransform(), b->GetTransform());
    };
    // Everything before index i is already sorted; the new entry moves left only while it strictly
    // precedes its neighbour, so equals never swap.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
    }
}

}  // namespace engine
