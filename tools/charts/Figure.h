#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quarrow::charts {

/// A picture drawn in pixels, y down: rectangles, lines, polylines, circles and text labels. It is written as
/// SVG (for pages and files) or rasterised to PNG by FigureRaster; shapes use only what small SVG rasterisers
/// draw (no filters, no gradients), and the labels are kept apart so the raster can set them in a real font.
class Figure {
public:
    /// Where a label's x lies: at its start, its middle or its end.
    enum class Anchor { Start, Middle, End };

    /// One text label.
    struct Label {
        double X = 0, Y = 0;  ///< baseline point
        std::string Text;     ///< UTF-8
        double Size = 12;     ///< font size in pixels
        std::string Colour;   ///< "#RRGGBB"
        Anchor Align = Anchor::Start;
        bool Bold = false;
        double Rotate = 0;    ///< degrees, counter-clockwise (90 reads upwards)
    };

    /// An empty figure of the given size in pixels on a background colour.
    Figure(int width, int height, std::string background = "#FFFFFF");

    /// Width in pixels.
    int Width() const { return mWidth; }
    /// Height in pixels.
    int Height() const { return mHeight; }

    /// A filled rectangle (optionally with rounded corners).
    void Rect(double x, double y, double w, double h, const std::string& fill, double opacity = 1.0, double radius = 0.0);
    /// A straight line.
    void Line(double x1, double y1, double x2, double y2, const std::string& stroke, double width = 1.0, bool dashed = false);
    /// A polyline through the points (x, y).
    void Polyline(const std::vector<std::pair<double, double>>& points, const std::string& stroke, double width = 1.5);
    /// A filled circle.
    void Circle(double cx, double cy, double r, const std::string& fill, double opacity = 1.0);
    /// A text label.
    void Text(double x, double y, const std::string& text, double size, const std::string& colour,
              Anchor align = Anchor::Start, bool bold = false, double rotate = 0.0);

    /// The figure as one SVG document; without text when withText is false (for the rasteriser).
    std::string Svg(bool withText = true) const;
    /// The labels, in drawing order.
    const std::vector<Label>& Labels() const { return mLabels; }

    /// A number with at most `decimals` decimals and no trailing zeros ("12", "0.5", "1.25").
    static std::string Num(double v, int decimals = 1);
    /// Text with &, <, > and quotes escaped for XML.
    static std::string Escape(const std::string& text);

private:
    int mWidth, mHeight;
    std::string mBackground;
    std::string mShapes;
    std::vector<Label> mLabels;
};

}  // namespace quarrow::charts
