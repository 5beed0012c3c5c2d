#include "engine/physics2d/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Bands per path: about one per edge keeps each band's list short (a handful of edges for the
// outlines levels use) while long edges are copied into only the bands they cross.
constexpr int kMaxBands = 4096;

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Crossings just beyond a segment's ends still count (they are clamped to its ends).
constexpr float kTTol = 1e-4f;

}  // namespace

void PolygonCollider2D::SetPaths(PathList paths) {
    mPaths = std::move(paths);
    Prepare();
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
    if (index < 0 || index > PathCount()) {
        Log::Error("[PolygonCollider2D] path index " + std::to_string(index) + " out of range (0.." +
                   std::to_string(PathCount()) + ")");
        return;
    }
    if (index == PathCount()) {
        mPaths.push_back(std::move(points));
    } else {
        mPaths[static_cast<std::size_t>(index)] = std::move(points);
    }
    Prepare();
}

Rect PolygonCollider2D::PathBounds(int index) const {
    if (index < 0 || index >= static_cast<int>(mPrepared.size())) return {};
    return mPrepared[static_cast<std::size_t>(index)].bounds;
}

void PolygonCollider2D::Prepare() {
    mPrepared.clear();
    mBandStarts.clear();
    mBandEdges.clear();
    mFlatEdges.clear();
    std::vector<Edge> edges;
    for (const auto& path : mPaths) {
        PreparedPath pp;
        pp.bandBegin = static_cast<std::uint32_t>(mBandStarts.size());
        pp.flatBegin = static_cast<std::uint32_t>(mFlatEdges.size());
        edges.clear();
        bool valid = path.size() >= 3;
        for (const Vector2& p : path) valid = valid && Finite(p);
        if (valid) {
            Vector2 lo = path[0], hi = path[0];
            for (const Vector2& p : path) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            pp.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            for (std::size_t i = 0, n = path.size(); i < n; ++i) {
                const Vector2 a = path[i];
                const Vector2 b = path[(i + 1) % n];
                if (a.y == b.y) {  // a horizontal edge never straddles the ray
                    mFlatEdges.push_back({a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
                    continue;
                }
                Edge e;
                e.yMin = std::min(a.y, b.y);
                e.yMax = std::max(a.y, b.y);
                e.y0 = a.y;
                e.x0 = a.x;
                e.slope = (b.x - a.x) / (b.y - a.y);
                edges.push_back(e);
            }
        }
        if (!edges.empty() && pp.bounds.height > 0) {
            pp.bandCount = std::clamp(static_cast<int>(edges.size()), 1, kMaxBands);
            pp.bandHeightInv = static_cast<float>(pp.bandCount) / pp.bounds.height;
            const auto bandOf = [&](float y) {
                return std::clamp(static_cast<int>((y - pp.bounds.y) * pp.bandHeightInv), 0, pp.bandCount - 1);
            };
            // Counting pass, then fill: each edge goes into every band its y range touches.
            std::vector<std::uint32_t> counts(static_cast<std::size_t>(pp.bandCount) + 1, 0);
            for (const Edge& e : edges) {
                for (int b = bandOf(e.yMin), last = bandOf(e.yMax); b <= last; ++b) ++counts[static_cast<std::size_t>(b) + 1];
            }
            const std::uint32_t base = static_cast<std::uint32_t>(mBandEdges.size());
            std::uint32_t running = base;
            std::vector<std::uint32_t> cursor(static_cast<std::size_t>(pp.bandCount));
            for (int b = 0; b < pp.bandCount; ++b) {
                mBandStarts.push_back(running);
                cursor[static_cast<std::size_t>(b)] = running;
                running += counts[static_cast<std::size_t>(b) + 1];
            }
            mBandStarts.push_back(running);
            mBandEdges.resize(running);
            for (const Edge& e : edges) {
                for (int b = bandOf(e.yMin), last = bandOf(e.yMax); b <= last; ++b) {
                    mBandEdges[cursor[static_cast<std::size_t>(b)]++] = e;
                }
            }
        } else {
            pp.bandCount = 0;
        }
        pp.flatEnd = static_cast<std::uint32_t>(mFlatEdges.size());
        mPrepared.push_back(pp);
    }
}

bool PolygonCollider2D::ContainsLocal(Vector2 localPoint) const {
    const Vector2 p = localPoint - offset;
    if (!Finite(p)) return false;
    bool inside = false;
    for (const PreparedPath& pp : mPrepared) {
        if (pp.bandCount == 0 || !pp.bounds.Contains(p)) continue;
        const int band =
            std::clamp(static_cast<int>((p.y - pp.bounds.y) * pp.bandHeightInv), 0, pp.bandCount - 1);
        const std::uint32_t begin = mBandStarts[pp.bandBegin + static_cast<std::uint32_t>(band)];
        const std::uint32_t end = mBandStarts[pp.bandBegin + static_cast<std::uint32_t>(band) + 1];
        for (std::uint32_t i = begin; i < end; ++i) {
            const Edge& e = mBandEdges[i];
            if (p.y >= e.yMin && p.y < e.yMax && p.x < e.x0 + (p.y - e.y0) * e.slope) inside = !inside;
        }
    }
    return inside;
}

void PolygonCollider2D::AppendLocalCrossings(Vector2 localA, Vector2 localB, std::vector<float>& out) const {
    const Vector2 a = localA - offset, d = localB - localA;
    if (!Finite(a) || !Finite(d)) return;
    const Vector2 lo = glm::min(a, a + d), hi = glm::max(a, a + d);
    for (const PreparedPath& pp : mPrepared) {
        // A path with no band encloses nothing, so nothing of it is crossed.
        if (pp.bandCount == 0) continue;
        const Rect& r = pp.bounds;
        // A meeting at a vertex must not slip between its two edges by rounding, so edge ends are
        // stretched a little: a crossing listed needlessly only splits a piece.
        const float tol = 1e-4f * (r.width + r.height);
        if (hi.x < r.x - tol || lo.x > r.XMax() + tol || hi.y < r.y - tol || lo.y > r.YMax() + tol) continue;
        const auto bandOf = [&](float y) {
            return std::clamp(static_cast<int>((y - r.y) * pp.bandHeightInv), 0, pp.bandCount - 1);
        };
        // The bands a segment spans are stored one after another; an edge in several of them is met
        // more than once, which only splits a piece in two.
        const std::uint32_t begin = mBandStarts[pp.bandBegin + static_cast<std::uint32_t>(bandOf(lo.y - tol))];
        const std::uint32_t end = mBandStarts[pp.bandBegin + static_cast<std::uint32_t>(bandOf(hi.y + tol)) + 1];
        for (std::uint32_t i = begin; i < end; ++i) {
            const Edge& e = mBandEdges[i];
            // Along the segment, the signed distance in x to the edge's line is g0 + t g1.
            const float g1 = d.x - d.y * e.slope;
            if (g1 == 0) continue;
            const float t = -(a.x - e.x0 - (a.y - e.y0) * e.slope) / g1;
            if (!(t >= -kTTol && t <= 1 + kTTol)) continue;
            const float y = a.y + t * d.y;
            if (y >= e.yMin - tol && y <= e.yMax + tol) out.push_back(t);
        }
        if (d.y == 0) continue;
        for (std::uint32_t i = pp.flatBegin; i < pp.flatEnd; ++i) {
            const FlatEdge& e = mFlatEdges[i];
            const float t = (e.y - a.y) / d.y;
            if (!(t >= -kTTol && t <= 1 + kTTol)) continue;
            const float x = a.x + t * d.x;
            if (x >= e.xMin - tol && x <= e.xMax + tol) out.push_back(t);
        }
    }
}

}  // namespace engine
