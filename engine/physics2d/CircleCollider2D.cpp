#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float ScaleOf(const ColliderFrame& f) { return std::max(glm::length(f.axisX), glm::length(f.axisY)); }

Vector2 CenterOf(const ColliderFrame& f, Vector2 offset) { return f.origin + f.axisX * offset.x + f.axisY * offset.y; }

}  // namespace

bool CircleCollider2D::ContainsLocal(Vector2 localPoint) const {
    const Vector2 d = localPoint - offset;
    return radius != 0 && glm::dot(d, d) <= radius * radius;
}

Vector2 CircleCollider2D::WorldCenter() const { return CenterOf(Frame(), offset); }

float CircleCollider2D::WorldRadius() const { return std::fabs(radius) * ScaleOf(Frame()); }

bool CircleCollider2D::ContainsWorld(const ColliderFrame& frame, Vector2 worldPoint) const {
    const float r = std::fabs(radius) * ScaleOf(frame);
    const Vector2 d = worldPoint - CenterOf(frame, offset);
    return r > 0 && glm::dot(d, d) <= r * r;
}

}  // namespace engine
