#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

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
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (c->Enabled()) c->UpdateLayout();
    }
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : FindObjectsOfType<Canvas>()) {
        if (c->Enabled() && c->IsRootCanvas()) roots.push_back(c);
    }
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
