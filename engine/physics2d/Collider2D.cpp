#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

// Never destroyed: colliders of objects torn down during static destruction still unlist themselves.
std::vector<Collider2D*>& ActiveList() {
    static auto* list = new std::vector<Collider2D*>();
    return *list;
}

}  // namespace

Collider2D::~Collider2D() { Unlist(); }

ColliderFrame Collider2D::Frame() const {
    ColliderFrame f;
    const Transform* t = GetTransform();
    if (!t) return f;
    const Matrix4& m = t->LocalToWorld();  // column-major: m[column][row]
    f.axisX = {m[0][0], m[0][1]};
    f.axisY = {m[1][0], m[1][1]};
    f.origin = {m[3][0], m[3][1]};
    const float det = f.axisX.x * f.axisY.y - f.axisY.x * f.axisX.y;
    // A collapsed axis (scale 0) leaves no area; treat it as containing nothing rather than dividing by zero.
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) {
        f.invertible = false;
        return f;
    }
    const float inv = 1.0f / det;
    f.invRow0 = {f.axisY.y * inv, -f.axisY.x * inv};
    f.invRow1 = {-f.axisX.y * inv, f.axisX.x * inv};
    return f;
}

bool Collider2D::OverlapPoint(Vector2 worldPoint) const { return ContainsWorld(Frame(), worldPoint); }

bool Collider2D::ContainsWorld(const ColliderFrame& frame, Vector2 worldPoint) const {
    if (!frame.invertible) return false;
    return ContainsLocal(frame.ToLocal(worldPoint));
}

const std::vector<Collider2D*>& Collider2D::ActiveColliders() { return ActiveList(); }

void Collider2D::OnEnable() {
    if (mActiveIndex != SIZE_MAX) return;
    auto& list = ActiveList();
    mActiveIndex = list.size();
    list.push_back(this);
}

void Collider2D::OnDisable() { Unlist(); }

void Collider2D::Unlist() {
    if (mActiveIndex == SIZE_MAX) return;
    auto& list = ActiveList();
    // Keep the order of enabling (queries answer in a stable order), so shift the tail down.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(mActiveIndex));
    for (std::size_t i = mActiveIndex; i < list.size(); ++i) list[i]->mActiveIndex = i;
    mActiveIndex = SIZE_MAX;
}

}  // namespace engine
