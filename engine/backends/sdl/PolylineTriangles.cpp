#include "engine/backends/sdl/PolylineTriangles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawCommand.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

}  // namespace

void PolylineTriangles::Build(const DrawCommand& c, Vector2 offset, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                              std::vector<std::size_t>& segmentPoints) {
    const std::size_t n = c.points.size();
    if (n == 0) return;
    auto widthAt = [&](std::size_t i) {
        const float w = i < c.widths.size() ? c.widths[i] : (c.widths.empty() ? 1.0f : c.widths.back());
        return std::max(0.0f, w);
    };
    auto colorAt = [&](std::size_t i) { return i < c.colors.size() ? c.colors[i] : (c.colors.empty() ? c.color : c.colors.back()); };

    vertices.clear();
    indices.clear();
    // A line thinner than a pixel is drawn one pixel wide with its coverage as alpha.
    auto style = [&](std::size_t i, float& core, SDL_Color& solid, SDL_Color& clear) {
        const float half = widthAt(i) * 0.5f;
        Color k = colorAt(i);
        if (half < 0.5f) k.a *= half * 2;
        core = std::max(0.0f, half - 0.5f);
        solid = ToSdl(k);
        clear = solid;
        clear.a = 0;
    };
    auto push = [&](Vector2 p, SDL_Color k) {
        vertices.push_back({{p.x + offset.x, p.y + offset.y}, k, {0, 0}});
        return static_cast<int>(vertices.size()) - 1;
    };
    auto tri = [&](int a, int b, int d) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(d);
    };
    // A round piece around p from angle a0 sweeping `sweep` radians: solid fan plus a 1-px feather ring.
    auto arc = [&](Vector2 p, std::size_t i, float a0, float sweep, int minSteps) {
        float core = 0;
        SDL_Color solid, clear;
        style(i, core, solid, clear);
        const float outer = core + 1.0f;
        const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * outer / 2.0f)), minSteps, 64);
        const int centre = push(p, solid);
        int prevIn = -1, prevOut = -1;
        for (int s = 0; s <= steps; ++s) {
            const float a = a0 + sweep * float(s) / float(steps);
            const Vector2 d{std::cos(a), std::sin(a)};
            const int in = push(p + d * core, solid);
            const int out = push(p + d * outer, clear);
            if (s > 0) {
                tri(centre, prevIn, in);
                tri(prevIn, prevOut, out);
                tri(prevIn, out, in);
            }
            prevIn = in;
            prevOut = out;
        }
    };

    // Segments between distinct points.
    std::vector<std::size_t>& idx = segmentPoints;
    idx.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!idx.empty() && glm::length(c.points[i] - c.points[idx.back()]) <= 1e-3f) continue;
        // A point that continues a straight run with the same width and colour adds a join where none is
        // needed; the software rasteriser can leave a hairline seam there, so the run becomes one segment.
        if (idx.size() >= 2) {
            const std::size_t a = idx[idx.size() - 2], b = idx.back();
            const Vector2 d0 = c.points[b] - c.points[a], d1 = c.points[i] - c.points[b];
            const float cross = d0.x * d1.y - d0.y * d1.x;
            const float dot = d0.x * d1.x + d0.y * d1.y;
            const bool straight = dot > 0 && std::fabs(cross) <= 1e-4f * glm::length(d0) * glm::length(d1);
            if (straight && widthAt(b) == widthAt(i) && colorAt(b) == colorAt(i) && widthAt(a) == widthAt(b) &&
                colorAt(a) == colorAt(b)) {
                idx.back() = i;
                continue;
            }
        }
        idx.push_back(i);
    }
    if (idx.size() == 1) {
        arc(c.points[idx[0]], idx[0], 0, 2 * kPi, 8);
    } else {
        // Gentle turns join the neighbouring segments at a shared mitred edge (no gap, no overlap);
        // sharp turns end each segment square and fill the outer side with a round wedge.
        constexpr float kMiterTurn = 0.6f;  // radians
        const std::size_t m = idx.size();
        auto dirOf = [&](std::size_t s) { return glm::normalize(c.points[idx[s + 1]] - c.points[idx[s]]); };
        auto turnAt = [&](std::size_t s) {  // at interior point s (1..m-2)
            const Vector2 da = dirOf(s - 1), db = dirOf(s);
            return std::acos(std::clamp(da.x * db.x + da.y * db.y, -1.0f, 1.0f));
        };
        // Offset direction (scaled so its projection on the segment normal is 1) at the end of
        // segment `s` that lies on point `at` (s or s + 1).
        auto offsetAt = [&](std::size_t s, std::size_t at) {
            const Vector2 d = dirOf(s);
            const Vector2 nrm{-d.y, d.x};
            if (at == 0 || at + 1 >= m || turnAt(at) >= kMiterTurn) return nrm;
            const Vector2 da = dirOf(at - 1), db = dirOf(at);
            Vector2 mid = Vector2{-da.y, da.x} + Vector2{-db.y, db.x};
            const float len = glm::length(mid);
            if (len < 1e-4f) return nrm;
            mid /= len;
            const float proj = mid.x * nrm.x + mid.y * nrm.y;
            return proj > 0.5f ? mid / proj : nrm;
        };
        for (std::size_t s = 0; s + 1 < m; ++s) {
            const std::size_t i0 = idx[s], i1 = idx[s + 1];
            const Vector2 p0 = c.points[i0], p1 = c.points[i1];
            const Vector2 o0 = offsetAt(s, s), o1 = offsetAt(s, s + 1);
            float c0 = 0, c1 = 0;
            SDL_Color s0, s1, z0, z1;
            style(i0, c0, s0, z0);
            style(i1, c1, s1, z1);
            const int a = push(p0 + o0 * (c0 + 1), z0), b = push(p0 + o0 * c0, s0), e = push(p0 - o0 * c0, s0),
                      f = push(p0 - o0 * (c0 + 1), z0);
            const int g = push(p1 + o1 * (c1 + 1), z1), h = push(p1 + o1 * c1, s1), i = push(p1 - o1 * c1, s1),
                      j = push(p1 - o1 * (c1 + 1), z1);
            tri(a, b, h);
            tri(a, h, g);
            tri(b, e, i);
            tri(b, i, h);
            tri(e, f, j);
            tri(e, j, i);
        }
        for (std::size_t s = 1; s + 1 < m; ++s) {
            const float turn = turnAt(s);
            if (turn < kMiterTurn) continue;
            const Vector2 p = c.points[idx[s]];
            const Vector2 da = dirOf(s - 1), db = dirOf(s);
            const float cross = da.x * db.y - da.y * db.x;
            const float side = cross > 0 ? -1.0f : 1.0f;
            const Vector2 na = Vector2{-da.y, da.x} * side;
            arc(p, idx[s], std::atan2(na.y, na.x), -side * turn, 1);
        }
        // Round caps.
        {
            const Vector2 p = c.points[idx.front()];
            const Vector2 d = glm::normalize(c.points[idx[1]] - p);
            arc(p, idx.front(), std::atan2(d.x, -d.y), kPi, 4);
        }
        {
            const Vector2 p = c.points[idx.back()];
            const Vector2 d = glm::normalize(p - c.points[idx[idx.size() - 2]]);
            arc(p, idx.back(), std::atan2(-d.x, d.y), kPi, 4);
        }
    }
}

}  // namespace engine
