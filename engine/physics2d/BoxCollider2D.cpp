#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::ContainsLocal(Vector2 localPoint) const {
    const Vector2 d = localPoint - offset;
    return std::fabs(d.x) <= std::fabs(size.x) * 0.5f && std::fabs(d.y) <= std::fabs(size.y) * 0.5f;
}

}  // namespace engine
