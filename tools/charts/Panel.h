#pragma once

#include <string>
#include <vector>

#include "tools/charts/Figure.h"

namespace quarrow::charts {

/// One plot in a figure: a rectangle that maps data x and y ranges onto pixels, with its frame, grid and
/// tick labels, and the series drawn into it (bars, lines, dots, bands).
class Panel {
public:
    /// A plot at (x, y) of size w x h pixels in the figure, showing xMin..xMax across and yMin..yMax upwards.
    Panel(Figure& figure, double x, double y, double w, double h, double xMin, double xMax, double yMin, double yMax);

    /// Pixel x of a data x.
    double X(double v) const;
    /// Pixel y of a data y (clamped to the plot).
    double Y(double v) const;

    /// The frame with a title above, horizontal grid lines and labels at yStep, vertical ones at xStep.
    void Frame(const std::string& title, double xStep, double yStep, int yDecimals = 0);
    /// Labels under the x axis at every xStep (from xMin rounded up), with an axis caption.
    void XLabels(double xStep, const std::string& caption);
    /// One bar a value, centred on x = first + i, `width` data units wide; colours per bar (or one for all).
    void Bars(const std::vector<double>& values, double first, const std::vector<std::string>& colours, double width = 0.8);
    /// A line through (first + i, values[i]); values that are not finite break the line.
    void Line(const std::vector<double>& values, double first, const std::string& colour, double width = 1.5);
    /// A dot at (first + i, values[i]) where mask[i] is set (mask empty: everywhere).
    void Dots(const std::vector<double>& values, double first, const std::string& colour, double radius,
              const std::vector<bool>& mask = {});
    /// A shaded band over x from..to across the whole height.
    void Band(double from, double to, const std::string& colour, double opacity);
    /// A horizontal reference line at y with a label at its right end.
    void Rule(double y, const std::string& colour, const std::string& label);
    /// A legend entry (a small swatch and text) at the panel's top right, entries from right to left.
    void Legend(const std::vector<std::pair<std::string, std::string>>& entries);

private:
    Figure& mFigure;
    double mX, mY, mW, mH;
    double mXMin, mXMax, mYMin, mYMax;
};

}  // namespace quarrow::charts
