#include "engine/ui/Canvas.h"

#include <algorithm>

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

std::vector<Canvas*> Registry() {
    std::vector<Canvas*> out;
    auto& ids = RegistryIds();
    out.reserve(ids.size());
    for (ObjectId id : ids) {
        if (auto* c = dynamic_cast<Canvas*>(Object::Find(id)); c && c->IsActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

// Where an object sits in the loaded scenes' hierarchy: its scene, then the sibling index of each
// ancestor from the root down. Comparing these keys orders objects as a pre-order walk would.
std::vector<int> HierarchyKey(const Transform* t) {
    std::vector<int> key;
    for (; t; t = t->Parent()) key.push_back(t->GetSiblingIndex());
    return {key.rbegin(), key.rend()};
}

int SceneRank(const GameObject* go) {
    const Scene* scene = go->GetScene();
    if (scene == SceneManager::ActiveScene()) return 0;
    if (scene == SceneManager::DontDestroyOnLoadScene()) return 1;
    return 2;
}

}  // namespace

void Canvas::OnEnable() {
    auto& ids = RegistryIds();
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
    return s > 0 ? s : 1;
}

Rect Canvas::PixelRect() const {
    if (const Camera* cam = RenderCamera()) return cam->PixelRect();
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

void Canvas::UpdateLayout() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !IsRootCanvas()) return;
    const Rect area = PixelRect();
    const float s = ScaleFactor();
    const Vector2 size{area.width / s, area.height / s};
    // Setters re-lay out the whole tree, so only touch what changed.
    if (rt->AnchorMin() != Vector2(0) || rt->AnchorMax() != Vector2(0)) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
    }
    if (rt->Pivot() != Vector2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    if (rt->SizeDelta() != size) rt->SetSizeDelta(size);
    const Vector2 centre = area.Center();
    if (rt->AnchoredPosition() != centre || rt->LocalPosition().z != 0) rt->SetAnchoredPosition3D({centre.x, centre.y, 0});
    if (rt->LocalScale() != Vector3(s, s, 1)) rt->SetLocalScale({s, s, 1});
    if (rt->LocalRotation() != Quaternion(1, 0, 0, 0)) rt->SetLocalRotation(Quaternion(1, 0, 0, 0));
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* c : Registry()) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    struct Entry {
        Canvas* canvas;
        int scene;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : Registry()) {
        if (c->IsRootCanvas()) entries.push_back({c, SceneRank(c->GetGameObject()), HierarchyKey(c->GetTransform())});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.scene != b.scene) return a.scene < b.scene;
        return a.key < b.key;
    });
    std::vector<Canvas*> roots;
    roots.reserve(entries.size());
    for (const Entry& e : entries) roots.push_back(e.canvas);
    // Cameras in depth order (ties keep their enabling order), overlays after every camera.
    std::vector<Camera*> cams = Camera::AllCameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    auto cameraRank = [&cams](const Canvas* c) -> std::size_t {
        const Camera* cam = c->RenderCamera();
        if (!cam) return cams.size();
        return static_cast<std::size_t>(std::find(cams.begin(), cams.end(), cam) - cams.begin());
    };
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        const std::size_t ra = cameraRank(a), rb = cameraRank(b);
        if (ra != rb) return ra < rb;
        return a->sortingOrder < b->sortingOrder;
    });
    return roots;
}

}  // namespace engine
