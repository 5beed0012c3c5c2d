#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

struct DrawCommand;

/// A line of one colour drawn on the CPU into straight-alpha ARGB pixels the size of the drawing area, so
/// a frame only copies it. Each piece of the line between two of its points is a round-ended stroke whose
/// width runs from one point to the other, anti-aliased over one pixel; pieces join by keeping, in every
/// pixel, the larger coverage, so corners are round and overlaps never darken. A piece depends only on its
/// two points: a line that grows point by point is drawn by adding its new pieces, touching only the pixels
/// near them, and ends up exactly as if drawn at once. The layer keeps the line at full alpha; the line's
/// alpha is applied when the layer is copied, so fading the line costs nothing here.
class PolylineLayer {
public:
    /// A pixel rectangle (w = 0: none).
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        /// True when it holds no pixel.
        bool Empty() const { return w <= 0 || h <= 0; }
    };

    /// Empties the layer and sizes it to `width` × `height` pixels (memory is kept when the size stays).
    void Reset(int width, int height);
    /// Brings the layer to show `line` (a polyline command of one colour, in draw pixels): adds the pieces
    /// after the points already drawn when those are the line's first points with the same widths and
    /// colour (alpha aside), and starts over otherwise. True when it started over.
    bool Update(const DrawCommand& line);
    /// True when the layer shows exactly `line`'s points, widths and colour (alpha aside).
    bool Shows(const DrawCommand& line) const;
    /// The pixels changed since the last call (then forgotten).
    Area TakeChanged();
    /// The pixels that hold any ink.
    Area Inked() const { return mInked; }
    /// The pixels, row after row (Width() a row), 0xAARRGGBB with straight alpha.
    const std::uint32_t* Pixels() const { return mPixels.data(); }
    /// Size in pixels.
    int Width() const { return mWidth; }
    /// Size in pixels.
    int Height() const { return mHeight; }
    /// Number of line points drawn.
    std::size_t PointCount() const { return mPoints.size(); }

private:
    std::size_t SharedPrefix(const DrawCommand& line) const;
    void Piece(std::size_t from, std::size_t to);
    static void Grow(Area& a, int x0, int y0, int x1, int y1);

    std::vector<std::uint32_t> mPixels;
    int mWidth = 0;
    int mHeight = 0;
    // What has been drawn: the line's points with each point's width, and its colour at full alpha.
    std::vector<Vector2> mPoints;
    std::vector<float> mWidths;
    Color mColor;
    std::size_t mLastKept = 0;  // the last point a piece ended at (points within 1/1000 px are passed over)
    Area mChanged;
    Area mInked;
};

}  // namespace engine
