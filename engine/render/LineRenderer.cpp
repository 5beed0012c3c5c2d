/*
 * Turns a line's points into one Polyline command in draw pixels. The converted points and their
 * matrix are kept between builds, so a build converts only from the first changed point on, while
 * a new matrix (a moved camera, or a moved object in local space) converts them all. Widths and
 * colours are then spread along the length measured on the converted points.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Capacity that grows in large steps, so a line growing by a point a frame seldom reallocates.
template <class V>
void Room(V& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max<std::size_t>(n * 2, 256));
}

}  // namespace

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < PositionCount()) positions[static_cast<std::size_t>(index)] = p;
}

void LineRenderer::BuildDrawCommands(const Camera& camera, const Matrix4& worldToDraw, DrawList& out) const {
    if (positions.empty() || (startColor.a <= 0 && endColor.a <= 0)) return;
    if (startWidth <= 0 && endWidth <= 0) return;
    const Matrix4 m = useWorldSpace ? worldToDraw : worldToDraw * GetTransform()->LocalToWorld();
    const float ppu = camera.PixelsPerWorldUnit();
    const std::size_t n = positions.size();

    // Points already converted with the same matrix stay; only the rest are converted.
    std::size_t keep = 0;
    // The cached points are valid for one matrix only, so cameras with different matrices replace
    // each other's cache.
    if (m == mBuiltMatrix) {
        const std::size_t limit = std::min(n, mBuiltFrom.size());
        while (keep < limit && mBuiltFrom[keep] == positions[keep]) ++keep;
    }
    Room(mBuiltFrom, n);
    Room(mDrawPoints, n);
    mBuiltFrom.resize(n);
    mDrawPoints.resize(n);
    for (std::size_t i = keep; i < n; ++i) {
        mBuiltFrom[i] = positions[i];
        const Vector4 p = m * Vector4(positions[i], 1);
        mDrawPoints[i] = {p.x, p.y};
    }
    mBuiltMatrix = m;

    DrawCommand& c = out.emplace_back();
    c.kind = DrawCommand::Kind::Polyline;
    c.owner = DrawCommand::OwnerOf(Id().index, Id().generation);
    c.color = startColor;
    Room(c.points, n);
    c.points.assign(mDrawPoints.begin(), mDrawPoints.end());
    // `colors` stays empty here, and `color`, set above, stands for the whole line.
    if (startWidth == endWidth && startColor == endColor) {
        // One width and one colour serve every point.
        c.widths.assign(1, startWidth * ppu);
        return;
    }
    Room(c.widths, n);
    Room(c.colors, n);
    c.widths.resize(n);
    c.colors.resize(n);
    // Sharing the array works because the last loop reads `along[i]` before it overwrites that
    // same entry with the width.
    std::vector<float>& along = c.widths;  // cumulative length first, widths after
    float total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) total += glm::length(c.points[i] - c.points[i - 1]);
        along[i] = total;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Points 30 and then 70 pixels apart get t = 0, 0.3 and 1. When all points coincide the
        // length is 0, so t goes by index instead of dividing by zero.
        const float t = total > 0 ? along[i] / total : (n > 1 ? float(i) / float(n - 1) : 0.0f);
        c.widths[i] = Lerp(startWidth, endWidth, t) * ppu;
        c.colors[i] = Color::Lerp(startColor, endColor, t);
    }
}

}  // namespace engine
