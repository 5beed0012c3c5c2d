#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "content/levelgen/Vec2.h"

namespace levelgen {

/// Axis-aligned bounds in world units.
struct Bounds {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    /// Width.
    double Width() const { return MaxX - MinX; }
    /// Height.
    double Height() const { return MaxY - MinY; }
    /// Centre.
    Vec2 Centre() const { return {(MinX + MaxX) * 0.5, (MinY + MaxY) * 0.5}; }
};

/// A region as one set of closed paths (outer rings and holes, even-odd), backed by Clipper in fixed point.
/// Every operation returns a normalised set: outer rings counter-clockwise, holes clockwise, no overlaps.
class Polygon {
public:
    /// Fixed-point scale: 1 world unit = 1000 Clipper units.
    static constexpr double Scale = 1000.0;

    /// The empty region.
    Polygon() = default;
    /// Region from rings read by the even-odd rule (or non-zero winding when nonZero is set).
    static Polygon FromPaths(const std::vector<Path>& paths, bool nonZero = false);
    /// A circle approximated by a ring whose chords stay within 0.2 units of the arc.
    static Polygon Circle(Vec2 centre, double radius);
    /// An ellipse, rotated by rotationDeg about its centre.
    static Polygon Ellipse(Vec2 centre, double rx, double ry, double rotationDeg = 0.0);
    /// An axis-aligned rectangle.
    static Polygon Rect(double x0, double y0, double x1, double y1);
    /// A rectangle with rounded corners of the given radius.
    static Polygon RoundedRect(double x0, double y0, double x1, double y1, double radius);
    /// A polyline buffered to a corridor of the given width with round joins and ends (closed: a ring).
    static Polygon Stroke(const Path& line, double width, bool closed = false);

    /// Union.
    Polygon Union(const Polygon& other) const;
    /// This minus other.
    Polygon Difference(const Polygon& other) const;
    /// Intersection.
    Polygon Intersection(const Polygon& other) const;
    /// Grown (delta > 0) or shrunk (delta < 0) by delta world units with round joins.
    Polygon Offset(double delta, double arcTolerance = 0.2) const;
    /// Mirrored about the vertical line x = axisX.
    Polygon MirroredX(double axisX) const;
    /// Scaled about the origin and then moved.
    Polygon Transformed(double scale, Vec2 move) const;
    /// Scaled uniformly and centred to fit the box, keeping the aspect ratio.
    Polygon FittedTo(const Bounds& box) const;
    /// Points closer than distance to a neighbour (or nearly collinear) removed.
    Polygon Cleaned(double distance) const;

    /// True when there is no area.
    bool Empty() const;
    /// Area in square world units.
    double Area() const;
    /// Bounds of all rings (zero bounds when empty).
    Bounds GetBounds() const;
    /// Even-odd containment; points on the boundary count as inside.
    bool Contains(Vec2 p) const;
    /// Distance from p to the nearest boundary edge.
    double DistanceToBoundary(Vec2 p) const;
    /// Distance from p along dir to the first boundary edge the ray meets (infinite when it meets none).
    double RayToBoundary(Vec2 p, Vec2 dir) const;
    /// True when both ends lie inside and the segment crosses no boundary edge.
    bool SegmentInside(Vec2 a, Vec2 b) const;
    /// Connected pieces (each outer ring with its holes), largest first.
    std::vector<Polygon> Components() const;
    /// The piece containing p, or the empty region.
    Polygon ComponentAt(Vec2 p) const;
    /// The rings in world units.
    std::vector<Path> Paths() const;
    /// Number of vertices over all rings.
    size_t VertexCount() const;
    /// The rings as Clipper stores them.
    const ClipperLib::Paths& Raw() const { return mPaths; }

private:
    explicit Polygon(ClipperLib::Paths paths) : mPaths(std::move(paths)) {}
    static Polygon Boolean(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::ClipType type);

    ClipperLib::Paths mPaths;
};

}  // namespace levelgen
