/*
 * Does the geometry of play areas on integer rings handled by Clipper. World points are multiplied
 * by Scale and rounded on the way in and divided by it on the way out. Outer rings and holes lie
 * in one flat list, told apart by their direction, and inside means an odd number of enclosing
 * rings. Shape operations leave their operands alone and return new polygons, while the queries at
 * the end work on the stored rings. Code that builds or flips rings itself passes them through
 * FromPaths, which puts directions and crossings in order.
 */
#include "content/levelgen/Polygon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {
namespace {

// Rounds to the nearest step; a plain cast would pull coordinates towards zero and shift shapes a
// little each time they are converted.
ClipperLib::IntPoint ToInt(Vec2 p) {
    return {static_cast<ClipperLib::cInt>(std::llround(p.x * Polygon::Scale)),
            static_cast<ClipperLib::cInt>(std::llround(p.y * Polygon::Scale))};
}

Vec2 ToWorld(const ClipperLib::IntPoint& p) {
    return {static_cast<double>(p.X) / Polygon::Scale, static_cast<double>(p.Y) / Polygon::Scale};
}

ClipperLib::Path ToIntPath(const Path& path) {
    ClipperLib::Path out;
    out.reserve(path.size());
    for (Vec2 p : path) out.push_back(ToInt(p));
    return out;
}

int SegmentsForArc(double radius, double maxError) {
    if (radius <= maxError) return 8;
    // The middle of a chord lies radius * (1 - cos(step / 2)) inside the arc; solving that for
    // maxError gives the step. Radius 100 with an error of 0.2 gives a step of about 0.1265 and so
    // 50 segments. Radii up to maxError return earlier, as the formula has no use there and acos
    // could leave its range.
    double step = 2.0 * std::acos(1.0 - maxError / radius);
    return std::max(8, static_cast<int>(std::ceil(2.0 * std::numbers::pi / step)));
}

// Sign of the turn a→b→c in fixed point; exact for the coordinate range we use.
int Orient(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c) {
    long double v = static_cast<long double>(b.X - a.X) * static_cast<long double>(c.Y - a.Y) -
                    static_cast<long double>(b.Y - a.Y) * static_cast<long double>(c.X - a.X);
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// True only when each segment has its ends strictly on both sides of the other. Touching at an end
// or running along the same line gives a zero turn and does not count, so SegmentInside looks at
// such contacts separately.
bool ProperlyCross(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c,
                   const ClipperLib::IntPoint& d) {
    int o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    return o1 * o2 < 0 && o3 * o4 < 0;
}

// In Clipper's tree, outer rings and holes alternate by level. A piece is an outer ring with its
// direct holes; the recursion into a hole finds islands lying in it, which become pieces of their
// own. A disc inside a ring's hole therefore gives two pieces.
void CollectComponents(const ClipperLib::PolyNode* node, std::vector<ClipperLib::Paths>& out) {
    for (const ClipperLib::PolyNode* child : node->Childs) {
        if (!child->IsHole()) {
            ClipperLib::Paths piece{child->Contour};
            for (const ClipperLib::PolyNode* hole : child->Childs) {
                piece.push_back(hole->Contour);
                CollectComponents(hole, out);
            }
            out.push_back(std::move(piece));
        }
    }
}

}  // namespace

Polygon Polygon::FromPaths(const std::vector<Path>& paths, bool nonZero) {
    ClipperLib::Paths in;
    for (const Path& p : paths) {
        // Fewer than three points enclose nothing.
        if (p.size() >= 3) in.push_back(ToIntPath(p));
    }
    ClipperLib::Clipper c;
    c.AddPaths(in, ClipperLib::ptSubject, true);
    ClipperLib::Paths out;
    // The rule matters where rings overlap: two overlapping rings of the same direction stay
    // filled in the overlap with non-zero, while even-odd makes a hole of it.
    ClipperLib::PolyFillType fill = nonZero ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
    c.Execute(ClipperLib::ctUnion, out, fill, fill);
    return Polygon(std::move(out));
}

Polygon Polygon::Circle(Vec2 centre, double radius) { return Ellipse(centre, radius, radius); }

Polygon Polygon::Ellipse(Vec2 centre, double rx, double ry, double rotationDeg) {
    // Counting by the larger radius keeps the error within 0.2 all round, since squeezing a circle
    // along one axis only makes the gaps smaller.
    int n = SegmentsForArc(std::max(rx, ry), 0.2);
    double rot = rotationDeg * std::numbers::pi / 180.0;
    double cr = std::cos(rot), sr = std::sin(rot);
    Path ring;
    for (int i = 0; i < n; ++i) {
        double a = 2.0 * std::numbers::pi * i / n;
        double x = rx * std::cos(a), y = ry * std::sin(a);
        ring.push_back({centre.x + x * cr - y * sr, centre.y + x * sr + y * cr});
    }
    return FromPaths({ring});
}

Polygon Polygon::Rect(double x0, double y0, double x1, double y1) {
    return FromPaths({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}});
}

Polygon Polygon::RoundedRect(double x0, double y0, double x1, double y1, double radius) {
    // Limited to half the shorter side, as a larger radius would turn the rectangles below inside
    // out. A box of 100 by 40 asked for radius 30 gets 20.
    double r = std::min({radius, (x1 - x0) * 0.5, (y1 - y0) * 0.5});
    if (r <= 0.0) return Rect(x0, y0, x1, y1);
    // Two crossing rectangles and four corner discs; either rectangle may be empty when r is half a side.
    Polygon out = Rect(x0 + r, y0, x1 - r, y1).Union(Rect(x0, y0 + r, x1, y1 - r));
    for (Vec2 c : {Vec2{x0 + r, y0 + r}, Vec2{x1 - r, y0 + r}, Vec2{x0 + r, y1 - r}, Vec2{x1 - r, y1 - r}}) {
        out = out.Union(Circle(c, r));
    }
    return out;
}

Polygon Polygon::Stroke(const Path& line, double width, bool closed) {
    if (line.empty()) return {};
    // The arc tolerance is in Clipper's integer units, so it is scaled like the coordinates.
    ClipperLib::ClipperOffset off(2.0, 0.2 * Scale);
    off.AddPath(ToIntPath(line), ClipperLib::jtRound, closed ? ClipperLib::etClosedLine : ClipperLib::etOpenRound);
    ClipperLib::Paths out;
    // The offset grows the line to both sides, so half the width goes to each.
    off.Execute(out, width * 0.5 * Scale);
    return FromPaths({}).Union(Polygon(std::move(out)));
}

// Both operands are read as even-odd, so their rings must not overlap in a way that relies on
// direction; the result of FromPaths meets that.
Polygon Polygon::Boolean(const ClipperLib::Paths& a, const ClipperLib::Paths& b, ClipperLib::ClipType type) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return Polygon(std::move(out));
}

Polygon Polygon::Union(const Polygon& other) const { return Boolean(mPaths, other.mPaths, ClipperLib::ctUnion); }

Polygon Polygon::Difference(const Polygon& other) const {
    return Boolean(mPaths, other.mPaths, ClipperLib::ctDifference);
}

Polygon Polygon::Intersection(const Polygon& other) const {
    return Boolean(mPaths, other.mPaths, ClipperLib::ctIntersection);
}

// A positive delta grows the area and narrows its holes, a negative one does the reverse.
// Shrinking can split the shape into pieces or leave nothing, so callers must expect an empty
// result.
Polygon Polygon::Offset(double delta, double arcTolerance) const {
    if (mPaths.empty()) return {};
    ClipperLib::ClipperOffset off(2.0, arcTolerance * Scale);
    off.AddPaths(mPaths, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    off.Execute(out, delta * Scale);
    return Polygon(std::move(out));
}

Polygon Polygon::MirroredX(double axisX) const {
    std::vector<Path> rings = Paths();
    for (Path& r : rings) {
        for (Vec2& p : r) p.x = 2.0 * axisX - p.x;
    }
    // Mirroring reverses the direction of each ring, which would make the area negative and Empty
    // true; rebuilding sets the directions right again.
    return FromPaths(rings);
}

Polygon Polygon::Transformed(double scale, Vec2 move) const {
    std::vector<Path> rings = Paths();
    for (Path& r : rings) {
        // Scales about the origin first and moves afterwards, so the move is in final units.
        for (Vec2& p : r) p = p * scale + move;
    }
    return FromPaths(rings);
}

Polygon Polygon::FittedTo(const Bounds& box) const {
    Bounds b = GetBounds();
    // A shape without width or height has no ratio to scale by and is returned as it is.
    if (b.Width() <= 0 || b.Height() <= 0) return *this;
    // The smaller ratio keeps the proportions and fits both ways: 200 by 100 in a box of 300 by
    // 300 scales by 1.5 to 300 by 150. As scaling is about the origin, the centre lands at c * s,
    // which the move below makes up for.
    double s = std::min(box.Width() / b.Width(), box.Height() / b.Height());
    Vec2 c = b.Centre();
    Vec2 target = box.Centre();
    return Transformed(s, target - c * s);
}

Polygon Polygon::Cleaned(double distance) const {
    ClipperLib::Paths out;
    ClipperLib::CleanPolygons(mPaths, out, distance * Scale);
    // Dropping vertices can leave rings that touch or cross, so the union puts them in order
    // again.
    return FromPaths({}).Union(Polygon(std::move(out)));
}

bool Polygon::Empty() const { return Area() <= 0.0; }

double Polygon::Area() const {
    double a = 0.0;
    // Ring areas are signed, so holes subtract themselves: a square of side 100 with a hole of
    // side 20 gives 9600.
    for (const auto& p : mPaths) a += ClipperLib::Area(p);
    return a / (Scale * Scale);
}

Bounds Polygon::GetBounds() const {
    Bounds b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (const auto& path : mPaths) {
        for (const auto& ip : path) {
            Vec2 p = ToWorld(ip);
            b.MinX = std::min(b.MinX, p.x);
            b.MinY = std::min(b.MinY, p.y);
            b.MaxX = std::max(b.MaxX, p.x);
            b.MaxY = std::max(b.MaxY, p.y);
            any = true;
        }
    }
    // Without any vertex the limits would still be infinite, so a default box is returned instead.
    return any ? b : Bounds{};
}

bool Polygon::Contains(Vec2 p) const {
    ClipperLib::IntPoint ip = ToInt(p);
    int inside = 0;
    for (const auto& path : mPaths) {
        int r = ClipperLib::PointInPolygon(ip, path);
        // PointInPolygon gives -1 on the ring, 1 inside and 0 outside. A point on an edge, a
        // hole's edge included, counts as contained.
        if (r < 0) return true;
        inside += r;
    }
    // Inside the outer ring and a hole makes 2, which is even and so outside; an island in that
    // hole makes 3 and is inside again.
    return inside % 2 == 1;
}

// The distance has no sign and is the same on either side of the edge, so callers pair it with
// Contains. Without rings it is infinite.
double Polygon::DistanceToBoundary(Vec2 p) const {
    double best = INFINITY;
    for (const auto& path : mPaths) {
        for (size_t i = 0; i < path.size(); ++i) {
            best = std::min(best, DistanceToSegment(p, ToWorld(path[i]), ToWorld(path[(i + 1) % path.size()])));
        }
    }
    return best;
}

double Polygon::RayToBoundary(Vec2 p, Vec2 dir) const {
    double len = dir.Length();
    if (len <= 0.0) return INFINITY;
    // With a unit direction, t below is a distance in world units.
    dir = dir * (1.0 / len);
    double best = INFINITY;
    for (const auto& path : mPaths) {
        for (size_t i = 0; i < path.size(); ++i) {
            Vec2 c = ToWorld(path[i]), d = ToWorld(path[(i + 1) % path.size()]);
            Vec2 e = d - c;
            double denom = dir.Cross(e);
            // A ray parallel to the edge has no single crossing point; the neighbouring edges
            // catch it at their ends.
            if (std::abs(denom) < 1e-12) continue;
            Vec2 w = c - p;
            double t = w.Cross(e) / denom;  // along the ray
            double u = w.Cross(dir) / denom;  // along the edge
            // From (2, 5) towards +x in a square from 0 to 10, the edge at x = 10 gives t = 8,
            // while the one behind gives -2 and is dropped.
            if (t >= 0.0 && u >= 0.0 && u <= 1.0) best = std::min(best, t);
        }
    }
    return best;
}

bool Polygon::SegmentInside(Vec2 a, Vec2 b) const {
    // The midpoint catches a segment that joins two boundary points across a notch without
    // properly crossing an edge.
    if (!Contains(a) || !Contains(b) || !Contains((a + b) * 0.5)) return false;
    ClipperLib::IntPoint ia = ToInt(a), ib = ToInt(b);
    ClipperLib::cInt minX = std::min(ia.X, ib.X), maxX = std::max(ia.X, ib.X);
    ClipperLib::cInt minY = std::min(ia.Y, ib.Y), maxY = std::max(ia.Y, ib.Y);
    Vec2 dir = b - a;
    double len = dir.Length();
    if (len <= 0.0) return true;
    dir = dir * (1.0 / len);
    for (const auto& path : mPaths) {
        for (size_t i = 0; i < path.size(); ++i) {
            const auto& c = path[i];
            const auto& d = path[(i + 1) % path.size()];
            // Edges whose box misses the segment's box cannot meet it, which saves the exact tests
            // for most shapes.
            if (std::max(c.X, d.X) < minX || std::min(c.X, d.X) > maxX || std::max(c.Y, d.Y) < minY ||
                std::min(c.Y, d.Y) > maxY) {
                continue;
            }
            if (ProperlyCross(ia, ib, c, d)) return false;
            // The segment may also leave through a boundary vertex lying on it: look just before and after it.
            if (Orient(ia, ib, c) == 0 && !(c == ia) && !(c == ib)) {
                Vec2 v = ToWorld(c);
                double t = (v - a).Dot(dir);
                if (t > 0.0 && t < len) {
                    const double eps = 0.05;
                    // Steps at most 0.05 to each side, and never more than half the way to the
                    // segment's end, so both probes stay on the segment: with 0.06 left the step
                    // is 0.03.
                    if (!Contains(v - dir * std::min(eps, t * 0.5)) || !Contains(v + dir * std::min(eps, (len - t) * 0.5))) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

std::vector<Polygon> Polygon::Components() const {
    ClipperLib::Clipper c;
    c.AddPaths(mPaths, ClipperLib::ptSubject, true);
    ClipperLib::PolyTree tree;
    c.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    std::vector<ClipperLib::Paths> pieces;
    CollectComponents(&tree, pieces);
    std::vector<Polygon> out;
    for (auto& p : pieces) out.push_back(Polygon(std::move(p)));
    // Largest first, so callers can take the front piece as the main one; ComponentAt also meets
    // the larger piece first where two touch at the point.
    std::stable_sort(out.begin(), out.end(), [](const Polygon& x, const Polygon& y) { return x.Area() > y.Area(); });
    return out;
}

Polygon Polygon::ComponentAt(Vec2 p) const {
    for (Polygon& piece : Components()) {
        if (piece.Contains(p)) return piece;
    }
    return {};
}

// Outer rings and holes come out in one list with their directions kept, and the first point is
// not repeated at the end.
std::vector<Path> Polygon::Paths() const {
    std::vector<Path> out;
    for (const auto& path : mPaths) {
        Path ring;
        ring.reserve(path.size());
        for (const auto& ip : path) ring.push_back(ToWorld(ip));
        out.push_back(std::move(ring));
    }
    return out;
}

size_t Polygon::VertexCount() const {
    size_t n = 0;
    for (const auto& p : mPaths) n += p.size();
    return n;
}

}  // namespace levelgen
