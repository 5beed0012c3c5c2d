/*
 * Builds an SVG document as plain text. Each shape call appends a finished element to one shared
 * string, so shapes lie in call order and later ones cover earlier ones. Labels are queued as
 * records instead and become text elements only when Svg puts the document together: background,
 * shapes, then labels, which therefore lie above the shapes whatever the order of calls.
 * Coordinates pass through Num and label text through Escape on the way out.
 */
#include "tools/charts/Figure.h"

#include <cmath>
#include <cstdio>

namespace quarrow::charts {

Figure::Figure(int width, int height, std::string background)
    : mWidth(width), mHeight(height), mBackground(std::move(background)) {}

std::string Figure::Num(double v, int decimals) {
    // NaN and infinity have no form in SVG, so they become "0" and the document stays readable.
    if (!std::isfinite(v)) return "0";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    // Only a fraction may lose its zeros: 100 with no decimals prints as "100" and must not shrink
    // to "1". With two decimals, 12.5 goes from "12.50" to "12.5", and 12 goes from "12.00" to
    // "12." and then "12".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.001 prints as "-0.00" and has been cut to "-0" by now.
    if (s == "-0") s = "0";
    return s;
}

std::string Figure::Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A single pass, so the ampersand of an inserted entity is not escaped again; the bytes of
    // longer UTF-8 characters match no case and pass unchanged.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

void Figure::Rect(double x, double y, double w, double h, const std::string& fill, double opacity, double radius) {
    if (w <= 0 || h <= 0) return;
    mShapes += "<rect x=\"" + Num(x, 2) + "\" y=\"" + Num(y, 2) + "\" width=\"" + Num(w, 2) + "\" height=\"" + Num(h, 2) + "\"";
    if (radius > 0) mShapes += " rx=\"" + Num(radius) + "\"";
    mShapes += " fill=\"" + fill + "\"";
    if (opacity < 1.0) mShapes += " fill-opacity=\"" + Num(opacity, 2) + "\"";
    mShapes += "/>\n";
}

void Figure::Line(double x1, double y1, double x2, double y2, const std::string& stroke, double width, bool dashed) {
    mShapes += "<path d=\"M" + Num(x1, 2) + " " + Num(y1, 2) + "L" + Num(x2, 2) + " " + Num(y2, 2) + "\" fill=\"none\" stroke=\"" +
               stroke + "\" stroke-width=\"" + Num(width, 2) + "\"";
    if (dashed) mShapes += " stroke-dasharray=\"4 3\"";
    mShapes += "/>\n";
}

void Figure::Polyline(const std::vector<std::pair<double, double>>& points, const std::string& stroke, double width) {
    // One point makes no segment; Panel::Line draws a circle for that case.
    if (points.size() < 2) return;
    std::string d;
    for (size_t i = 0; i < points.size(); ++i) {
        // SVG repeats a line-to for further bare pairs, so (0,0), (5,2), (9,1) becomes "M0 0L5 2 9
        // 1".
        d += i == 0 ? "M" : (i == 1 ? "L" : " ");
        d += Num(points[i].first, 2) + " " + Num(points[i].second, 2);
    }
    mShapes += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width, 2) +
               "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
}

void Figure::Circle(double cx, double cy, double r, const std::string& fill, double opacity) {
    mShapes += "<circle cx=\"" + Num(cx, 2) + "\" cy=\"" + Num(cy, 2) + "\" r=\"" + Num(r, 2) + "\" fill=\"" + fill + "\"";
    if (opacity < 1.0) mShapes += " fill-opacity=\"" + Num(opacity, 2) + "\"";
    mShapes += "/>\n";
}

void Figure::Text(double x, double y, const std::string& text, double size, const std::string& colour, Anchor align,
                  bool bold, double rotate) {
    // Stored unescaped, because FigureRaster draws the same text itself and would show entities
    // literally.
    mLabels.push_back({x, y, text, size, colour, align, bold, rotate});
}

std::string Figure::Svg(bool withText) const {
    const std::string w = std::to_string(mWidth), h = std::to_string(mHeight);
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
                    " " + h + "\">\n";
    s += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + mBackground + "\"/>\n";
    s += mShapes;
    if (withText) {
        s += "<g font-family=\"DejaVu Sans, sans-serif\">\n";
        for (const Label& l : mLabels) {
            const char* anchor = l.Align == Anchor::Start ? "start" : (l.Align == Anchor::Middle ? "middle" : "end");
            s += "<text x=\"" + Num(l.X, 2) + "\" y=\"" + Num(l.Y, 2) + "\" font-size=\"" + Num(l.Size) + "\" fill=\"" +
                 l.Colour + "\" text-anchor=\"" + anchor + "\"";
            if (l.Bold) s += " font-weight=\"bold\"";
            // SVG turns clockwise for positive angles, labels count counter-clockwise, hence the
            // minus. Turning about the label's own point keeps its anchor in place.
            if (l.Rotate != 0) s += " transform=\"rotate(" + Num(-l.Rotate) + " " + Num(l.X, 2) + " " + Num(l.Y, 2) + ")\"";
            s += ">" + Escape(l.Text) + "</text>\n";
        }
        s += "</g>\n";
    }
    s += "</svg>\n";
    return s;
}

}  // namespace quarrow::charts
