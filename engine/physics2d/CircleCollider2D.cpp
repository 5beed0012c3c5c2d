/*
 * Answers containment and boundary crossings for a circle, in local and in world space. The world
 * versions build a centre and radius from the frame and never use its inverse, so a circle with
 * one collapsed axis can still contain points. TraceSegment sorts and clamps the fractions
 * appended here.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float ScaleOf(const ColliderFrame& f) { return std::max(glm::length(f.axisX), glm::length(f.axisY)); }

Vector2 CenterOf(const ColliderFrame& f, Vector2 offset) { return f.origin + f.axisX * offset.x + f.axisY * offset.y; }

// The fractions at which the segment a→b meets the circle of radius r around c.
void CircleCrossings(Vector2 c, float r, Vector2 a, Vector2 b, std::vector<float>& out) {
    if (!(r > 0)) return;
    const Vector2 d = b - a, f = a - c;
    const float dd = glm::dot(d, d);
    // A segment of no length has no fractions, and dd is the divisor below.
    if (!(dd > 0)) return;
    // |f + t d|^2 = r^2: dd t^2 + 2 (f.d) t + (f.f - r^2) = 0.
    const float half = glm::dot(f, d);
    const float disc = half * half - dd * (glm::dot(f, f) - r * r);
    // A negative discriminant means the line misses the circle; the negated test drops NaN too.
    if (!(disc >= 0)) return;
    const float root = std::sqrt(disc);
    // From (-2, 0) to (2, 0) with r = 1 at the origin, dd = 16, half = -8 and root = 4, giving
    // 0.25 and 0.75.
    out.push_back((-half - root) / dd);
    out.push_back((-half + root) / dd);
}

}  // namespace

bool CircleCollider2D::ContainsLocal(Vector2 localPoint) const {
    const Vector2 d = localPoint - offset;
    return radius != 0 && glm::dot(d, d) <= radius * radius;
}

Vector2 CircleCollider2D::WorldCenter() const { return CenterOf(Frame(), offset); }

float CircleCollider2D::WorldRadius() const { return std::fabs(radius) * ScaleOf(Frame()); }

void CircleCollider2D::AppendCrossings(const ColliderFrame& frame, Vector2 a, Vector2 b, std::vector<float>& out) const {
    CircleCrossings(CenterOf(frame, offset), std::fabs(radius) * ScaleOf(frame), a, b, out);
}

void CircleCollider2D::AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const {
    CircleCrossings(offset, std::fabs(radius), localA, localB, out);
}

bool CircleCollider2D::ContainsWorld(const ColliderFrame& frame, Vector2 worldPoint) const {
    const float r = std::fabs(radius) * ScaleOf(frame);
    const Vector2 d = worldPoint - CenterOf(frame, offset);
    return r > 0 && glm::dot(d, d) <= r * r;
}

}  // namespace engine
