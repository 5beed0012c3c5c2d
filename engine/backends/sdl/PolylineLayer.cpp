/*
 * Rasterises a polyline into a pixel buffer and remembers which points, widths and colour it has
 * drawn. Update compares a new line with that memory, wipes the layer only if the drawn part no
 * longer matches, and passes each new stretch to Piece, which writes the pixels. Two rectangles
 * follow the writing: one bounds the ink, so a wipe can be small, and the other gathers changes
 * until TakeChanged hands them over. Reset must give the layer a size before Update can draw
 * anything.
 */
#include "engine/backends/sdl/PolylineLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawCommand.h"

namespace engine {

namespace {

// Points closer than this to the last drawn point add nothing.
constexpr float kSamePoint = 1e-3f;

// Capacity that grows in large steps, so a stroke growing a point a frame seldom reallocates.
template <class V>
void Room(V& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max<std::size_t>(4096, n * 2));
}

float WidthOf(const DrawCommand& c, std::size_t i) {
    // Points past the end of the list reuse its last width: with widths 4 and 2, point 5 gets 2.
    const float w = i < c.widths.size() ? c.widths[i] : (c.widths.empty() ? 1.0f : c.widths.back());
    return std::max(0.0f, w);
}

// The line's one colour at full alpha.
Color ColourOf(const DrawCommand& c) { return (c.colors.empty() ? c.color : c.colors.front()).WithAlpha(1); }

}  // namespace

void PolylineLayer::Reset(int width, int height) {
    mWidth = std::max(0, width);
    mHeight = std::max(0, height);
    const std::size_t n = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    if (mPixels.size() != n) {
        mPixels.assign(n, 0u);
        mChanged = {0, 0, mWidth, mHeight};
    } else if (!mInked.Empty()) {
        // Only the inked part holds anything to wipe.
        for (int y = mInked.y; y < mInked.y + mInked.h; ++y) {
            std::fill_n(mPixels.begin() + static_cast<std::ptrdiff_t>(y) * mWidth + mInked.x, mInked.w, 0u);
        }
        // Wiped pixels count as changed too, or a copy kept elsewhere would go on showing the old
        // ink.
        Grow(mChanged, mInked.x, mInked.y, mInked.x + mInked.w, mInked.y + mInked.h);
    }
    mInked = {};
    mPoints.clear();
    mWidths.clear();
    mColor = Color{};
    mLastKept = 0;
}

// Counts the leading points that match exactly in position and width; another colour gives 0,
// because all the ink would have to change.
std::size_t PolylineLayer::SharedPrefix(const DrawCommand& line) const {
    if (ColourOf(line) != mColor) return 0;
    const std::size_t n = std::min(mPoints.size(), line.points.size());
    std::size_t i = 0;
    while (i < n && mPoints[i] == line.points[i] && mWidths[i] == WidthOf(line, i)) ++i;
    return i;
}

bool PolylineLayer::Shows(const DrawCommand& line) const {
    return line.points.size() == mPoints.size() && SharedPrefix(line) == mPoints.size();
}

bool PolylineLayer::Update(const DrawCommand& line) {
    // Ink cannot be taken back, so a shorter line also starts over. With 10 points drawn, a line
    // of 12 with the same first 10 only adds points 10 and 11.
    const bool restart = mPoints.empty() || SharedPrefix(line) < mPoints.size();
    if (restart) Reset(mWidth, mHeight);
    const std::size_t n = line.points.size();
    Room(mPoints, n);
    Room(mWidths, n);
    mColor = ColourOf(line);
    for (std::size_t i = mPoints.size(); i < n; ++i) {
        // Stored even when no piece is drawn for it, so indices here keep matching those of the
        // line.
        mPoints.push_back(line.points[i]);
        mWidths.push_back(WidthOf(line, i));
        if (i == 0) {
            mLastKept = 0;
            // A piece from a point to itself is a round dot, which makes a one-point line visible.
            Piece(0, 0);
        } else if (glm::length(line.points[i] - mPoints[mLastKept]) > kSamePoint) {
            // The distance runs from the last kept point, so tiny steps add up: at 0, 0.0006 and
            // 0.0012 the second is passed over and the third is joined to the first.
            Piece(mLastKept, i);
            mLastKept = i;
        }
    }
    return restart;
}

void PolylineLayer::Grow(Area& a, int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    // An empty area is replaced, not merged, since its origin at 0, 0 would stretch the result to
    // the corner.
    if (a.Empty()) {
        a = {x0, y0, x1 - x0, y1 - y0};
        return;
    }
    // The far edges are needed before x and y move, because w and h are relative to the old
    // origin.
    const int ax1 = std::max(a.x + a.w, x1), ay1 = std::max(a.y + a.h, y1);
    a.x = std::min(a.x, x0);
    a.y = std::min(a.y, y0);
    a.w = ax1 - a.x;
    a.h = ay1 - a.y;
}

PolylineLayer::Area PolylineLayer::TakeChanged() {
    const Area a = mChanged;
    mChanged = {};
    return a;
}

void PolylineLayer::Piece(std::size_t from, std::size_t to) {
    const Vector2 a = mPoints[from], b = mPoints[to];
    // Converting a non-finite float to int is undefined, so such a piece is left out.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const float ra = mWidths[from] * 0.5f, rb = mWidths[to] * 0.5f;
    // Coverage falls from 1 to 0 over the pixel around the edge: full inside radius − ½, none beyond
    // radius + ½. A line thinner than a pixel is drawn a pixel wide with its thinness as alpha.
    const float reach = std::max({ra, rb, 0.5f}) + 0.5f;
    // The box is half-open and clipped to the layer: x from 10 to 20 at width 4 has a reach of 2.5
    // and covers columns 7 to 22.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int x1 = std::min(mWidth, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y1 = std::min(mHeight, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    if (x1 <= x0 || y1 <= y0) return;
    const Vector2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const std::uint32_t rgb = (byte(mColor.r) << 16) | (byte(mColor.g) << 8) | byte(mColor.b);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = mPixels.data() + static_cast<std::ptrdiff_t>(y) * mWidth;
        const float py = static_cast<float>(y) + 0.5f;  // pixel centres
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float rx = px - a.x, ry = py - a.y;
            // Where along the piece the nearest point lies. Clamping to 0..1 measures from the end
            // points beyond the ends, which rounds them; a dot has no length and uses 0.
            const float t = len2 > 0 ? std::clamp((rx * d.x + ry * d.y) / len2, 0.0f, 1.0f) : 0.0f;
            const float ex = rx - d.x * t, ey = ry - d.y * t;
            const float dist = std::sqrt(ex * ex + ey * ey);
            const float r = ra + (rb - ra) * t;
            // For r = 2, a distance of 1.5 gives 1, 2 gives 0.5 and 2.5 gives 0. Both formulas
            // agree at r = 0.5, so a tapering line shows no step.
            const float coverage = r < 0.5f ? std::clamp(1.0f - dist, 0.0f, 1.0f) * (r * 2.0f) : std::clamp(r + 0.5f - dist, 0.0f, 1.0f);
            const std::uint32_t alpha = byte(coverage);
            // The colour is the same for the whole layer, so comparing alpha is enough, and the
            // result does not depend on the order of pieces.
            if (alpha > (row[x] >> 24)) row[x] = (alpha << 24) | rgb;
        }
    }
    // The whole box is noted, including pixels left clear, so Reset can rely on the inked area to
    // contain everything written.
    Grow(mChanged, x0, y0, x1, y1);
    Grow(mInked, x0, y0, x1, y1);
}

}  // namespace engine
