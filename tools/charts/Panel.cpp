/*
 * Maps data values to pixels inside one rectangle and turns axes, series and legend into Figure
 * calls. X and Y do the conversion for both grid and series, so these line up. The figure paints
 * in call order and Frame begins with an opaque white rectangle, so Frame has to come before
 * bands, bars and lines. Series carry no x values of their own: value i sits at first + i.
 */
#include "tools/charts/Panel.h"

#include <algorithm>
#include <cmath>

namespace quarrow::charts {

namespace {

constexpr const char* kInk = "#3B3355";
constexpr const char* kMuted = "#7D7596";
constexpr const char* kGrid = "#E4DCEE";

}  // namespace

// An empty or reversed range is widened to one unit, so X and Y divide by a positive span. The
// figure is held by reference and must outlive the panel.
Panel::Panel(Figure& figure, double x, double y, double w, double h, double xMin, double xMax, double yMin, double yMax)
    : mFigure(figure), mX(x), mY(y), mW(w), mH(h), mXMin(xMin), mXMax(xMax > xMin ? xMax : xMin + 1), mYMin(yMin),
      mYMax(yMax > yMin ? yMax : yMin + 1) {}

// Not clamped, unlike Y: a value outside the x range lands outside the plot.
double Panel::X(double v) const { return mX + (v - mXMin) / (mXMax - mXMin) * mW; }

// Pixels grow downwards, hence the subtraction. With mY 20, mH 100 and a range of 0 to 50, 10
// gives t 0.2 and pixel 100, while 80 is clamped to the top edge at 20.
double Panel::Y(double v) const {
    const double t = std::clamp((v - mYMin) / (mYMax - mYMin), 0.0, 1.0);
    return mY + mH - t * mH;
}

void Panel::Frame(const std::string& title, double xStep, double yStep, int yDecimals) {
    mFigure.Rect(mX, mY, mW, mH, "#FFFFFF");
    if (yStep > 0) {
        // Starts at the first multiple of the step inside the range: minimum 3 and step 5 give 5.
        // The small margin keeps the last line when repeated adding lands just above the maximum.
        for (double v = std::ceil(mYMin / yStep) * yStep; v <= mYMax + 1e-9; v += yStep) {
            mFigure.Line(mX, Y(v), mX + mW, Y(v), kGrid, 1.0);
            mFigure.Text(mX - 6, Y(v) + 4, Figure::Num(v, yDecimals), 11, kMuted, Figure::Anchor::End);
        }
    }
    if (xStep > 0) {
        for (double v = std::ceil(mXMin / xStep) * xStep; v <= mXMax + 1e-9; v += xStep) {
            mFigure.Line(X(v), mY, X(v), mY + mH, kGrid, 1.0);
        }
    }
    mFigure.Line(mX, mY + mH, mX + mW, mY + mH, kMuted, 1.0);
    mFigure.Line(mX, mY, mX, mY + mH, kMuted, 1.0);
    mFigure.Text(mX, mY - 8, title, 13, kInk, Figure::Anchor::Start, true);
}

void Panel::XLabels(double xStep, const std::string& caption) {
    if (xStep > 0) {
        for (double v = std::ceil(mXMin / xStep) * xStep; v <= mXMax + 1e-9; v += xStep) {
            mFigure.Text(X(v), mY + mH + 15, Figure::Num(v, 0), 11, kMuted, Figure::Anchor::Middle);
        }
    }
    if (!caption.empty()) mFigure.Text(mX + mW * 0.5, mY + mH + 32, caption, 12, kInk, Figure::Anchor::Middle);
}

void Panel::Bars(const std::vector<double>& values, double first, const std::vector<std::string>& colours, double width) {
    // Bars grow from zero, or from the lower edge when the range starts above zero.
    const double base = Y(std::max(mYMin, 0.0));
    for (size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) continue;
        const double x = first + static_cast<double>(i);
        const double left = X(x - width * 0.5), right = X(x + width * 0.5);
        const double top = Y(values[i]);
        // Bars beyond the end of the list take its last colour, which is how one entry colours
        // them all.
        const std::string& colour = colours.empty() ? std::string(kInk) : colours[std::min(i, colours.size() - 1)];
        // A negative value ends below the base, so the upper of the two edges starts the
        // rectangle. The 0.6 pixel minimum keeps bars visible in dense series.
        mFigure.Rect(left, std::min(top, base), std::max(0.6, right - left), std::abs(base - top), colour);
    }
}

void Panel::Line(const std::vector<double>& values, double first, const std::string& colour, double width) {
    std::vector<std::pair<double, double>> run;
    // The extra pass past the end acts as a gap and draws the last run; the size test comes first,
    // so values is not read out of range.
    for (size_t i = 0; i <= values.size(); ++i) {
        if (i == values.size() || !std::isfinite(values[i])) {
            // Polyline ignores a lone point, so it is drawn as a circle: 1, NaN, 3, 4 gives one
            // dot and one line.
            if (run.size() == 1) mFigure.Circle(run[0].first, run[0].second, width, colour);
            mFigure.Polyline(run, colour, width);
            run.clear();
            continue;
        }
        run.push_back({X(first + static_cast<double>(i)), Y(values[i])});
    }
}

void Panel::Dots(const std::vector<double>& values, double first, const std::string& colour, double radius,
                 const std::vector<bool>& mask) {
    for (size_t i = 0; i < values.size(); ++i) {
        // A mask shorter than the values hides the rest.
        if (!std::isfinite(values[i]) || (!mask.empty() && (i >= mask.size() || !mask[i]))) continue;
        mFigure.Circle(X(first + static_cast<double>(i)), Y(values[i]), radius, colour);
    }
}

void Panel::Band(double from, double to, const std::string& colour, double opacity) {
    mFigure.Rect(X(from), mY, X(to) - X(from), mH, colour, opacity);
}

void Panel::Rule(double y, const std::string& colour, const std::string& label) {
    mFigure.Line(mX, Y(y), mX + mW, Y(y), colour, 1.2, true);
    if (!label.empty()) mFigure.Text(mX + mW - 4, Y(y) - 4, label, 11, colour, Figure::Anchor::End);
}

void Panel::Legend(const std::vector<std::pair<std::string, std::string>>& entries) {
    double right = mX + mW;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // An estimate of 6.5 pixels a byte, as no font is at hand. Four letters ending at 400 take
        // 26 pixels, put the swatch at 358 and leave 344 as the next entry's right end.
        const double textWidth = 6.5 * static_cast<double>(it->first.size());
        const double left = right - textWidth - 16;
        mFigure.Rect(left, mY - 18, 10, 10, it->second, 1.0, 2);
        mFigure.Text(left + 14, mY - 9, it->first, 11, kInk);
        right = left - 14;
    }
}

}  // namespace quarrow::charts
