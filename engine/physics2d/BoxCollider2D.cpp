#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::ContainsLocal(Vector2 localPoint) const {
    const Vector2 d = localPoint - offset;
    return std::fabs(d.x) <= std::fabs(size.x) * 0.5f && std::fabs(d.y) <= std::fabs(size.y) * 0.5f;
}

void BoxCollider2D::AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const {
    const Vector2 half = glm::abs(size) * 0.5f;
    const Vector2 a = localA - offset, d = localB - localA;
    // Where the segment meets each of the four lines the sides lie on; pieces are judged afterwards,
    // so a meeting beyond a side's ends costs nothing but one more piece.
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) continue;
        out.push_back((-half[axis] - a[axis]) / d[axis]);
        out.push_back((half[axis] - a[axis]) / d[axis]);
    }
}

}  // namespace engine
