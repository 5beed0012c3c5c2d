#pragma once

#include <cmath>
#include <vector>

namespace levelgen {

/// A point or direction in world units (y up).
struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    /// Sum.
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    /// Difference.
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    /// Scaled copy.
    Vec2 operator*(double s) const { return {x * s, y * s}; }
    /// Dot product.
    double Dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// z of the cross product.
    double Cross(Vec2 o) const { return x * o.y - y * o.x; }
    /// Length.
    double Length() const { return std::hypot(x, y); }
    /// Exact equality (used for de-duplication of generated points).
    bool operator==(const Vec2&) const = default;
};

/// A polyline or a closed ring of points.
using Path = std::vector<Vec2>;

/// Distance from p to the segment ab.
inline double DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = ab.Dot(ab);
    double t = len2 > 0.0 ? (p - a).Dot(ab) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return (a + ab * t - p).Length();
}

/// Distance from p to a polyline (a single point counts as a polyline of length zero).
inline double DistanceToPolyline(Vec2 p, const Path& line) {
    if (line.empty()) return INFINITY;
    if (line.size() == 1) return (line[0] - p).Length();
    double best = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, DistanceToSegment(p, line[i], line[i + 1]));
    return best;
}

/// Length of a polyline.
inline double PolylineLength(const Path& line) {
    double len = 0.0;
    for (size_t i = 0; i + 1 < line.size(); ++i) len += (line[i + 1] - line[i]).Length();
    return len;
}

}  // namespace levelgen
