/*
 * Builds each picture as one SVG document in a string: Header opens it, shapes are appended back
 * to front, and the caller of Header closes the tag. Regions come in world units with y up, and
 * PathData turns them into path text relative to a box. Numbers that vary go through Num, which
 * keeps the text short. Randomness comes from the Rng passed in, so drawing a picture advances the
 * caller's generator.
 */
#include "content/levelgen/SvgPainter.h"

#include <cmath>
#include <cstdio>

namespace levelgen {
namespace {

// The viewBox repeats the width and height, so one drawing unit equals one pixel at the nominal
// size. The svg element is left open.
std::string Header(double w, double h) {
    std::string sw = SvgPainter::Num(w), sh = SvgPainter::Num(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + sw + "\" height=\"" + sh + "\" viewBox=\"0 0 " + sw +
           " " + sh + "\">\n";
}

// The id has to match the url(#...) reference in the fill that uses it.
std::string Gradient(const std::string& id, const std::string& top, const std::string& bottom) {
    return "<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" + top +
           "\"/><stop offset=\"1\" stop-color=\"" + bottom + "\"/></linearGradient>";
}

// A four-pointed star: tips at distance r on the axes alternate with inner corners at k on both
// axes. With r = 10 the inner corners lie 2.8 to the side and 2.8 up or down, which gives the thin
// waist.
std::string Sparkle(double x, double y, double r, const std::string& colour) {
    auto N = SvgPainter::Num;
    double k = r * 0.28;
    return "<path d=\"M" + N(x) + " " + N(y - r) + "L" + N(x + k) + " " + N(y - k) + " " + N(x + r) + " " + N(y) + " " +
           N(x + k) + " " + N(y + k) + " " + N(x) + " " + N(y + r) + " " + N(x - k) + " " + N(y + k) + " " + N(x - r) +
           " " + N(y) + " " + N(x - k) + " " + N(y - k) + "Z\" fill=\"" + colour + "\"/>\n";
}

}  // namespace

std::string SvgPainter::Num(double v) {
    // Rounding comes first so that the whole-number test sees the final value: 3.96 becomes 4.0
    // and prints as "4", while 2.34 prints as "2.3".
    double r = std::round(v * 10.0) / 10.0;
    // -0.04 rounds to negative zero, which compares equal to 0.0, so the assignment drops its
    // sign.
    if (r == 0.0) r = 0.0;  // no "-0"
    char buf[32];
    if (r == std::floor(r)) {
        std::snprintf(buf, sizeof buf, "%.0f", r);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f", r);
    }
    return buf;
}

std::string SvgPainter::PathData(const Polygon& region, const Bounds& box) {
    std::string d;
    // All rings go into one path, so that the even-odd fill rule can cut an inner ring out as a
    // hole whatever its direction.
    for (const Path& ring : region.Paths()) {
        for (size_t i = 0; i < ring.size(); ++i) {
            // After L, further coordinate pairs are implicit line commands, so a space is enough.
            // A triangle reads "M0 0L10 0 10 10Z".
            d += i == 0 ? "M" : (i == 1 ? "L" : " ");
            // Subtracting from MaxY flips y. With MinX = 10 and MaxY = 100, the point (15, 80)
            // becomes "5 20".
            d += Num(ring[i].x - box.MinX) + " " + Num(box.MaxY - ring[i].y);
        }
        d += "Z";
    }
    return d;
}

std::string SvgPainter::Background(const Palette& p, int size, Rng& rng) {
    std::string s = Header(size, size);
    // One flat fill in the screen's own colour: the picture sits on the screen without a visible edge. (A
    // gradient here drew as a one-pixel band of its top colour: the SVG rasteriser reads bounding-box
    // gradient coordinates as pixels.)
    s += "<rect width=\"" + Num(size) + "\" height=\"" + Num(size) + "\" fill=\"" + ScreenBackground + "\"/>\n";
    // Centres may fall anywhere up to the border, so dots can be cut off by the edge. Num keeps
    // one decimal, so the opacity moves in tenths: 0.27 is written as 0.3.
    for (int i = 0; i < 7; ++i) {
        double r = rng.Range(14, 60);
        s += "<circle cx=\"" + Num(rng.Range(0, size)) + "\" cy=\"" + Num(rng.Range(0, size)) + "\" r=\"" + Num(r) +
             "\" fill=\"" + p.Dots + "\" fill-opacity=\"" + Num(rng.Range(0.2, 0.45)) + "\"/>\n";
    }
    for (int i = 0; i < 4; ++i) s += Sparkle(rng.Range(20, size - 20), rng.Range(20, size - 20), rng.Range(5, 9), "#FFFFFF");
    s += "</svg>\n";
    return s;
}

std::string SvgPainter::Region(const Polygon& region, const Palette& p, int size) {
    // The box starts at the origin, so the region must already lie within 0 to size on both axes
    // to be fully visible.
    Bounds box{0, 0, static_cast<double>(size), static_cast<double>(size)};
    std::string d = PathData(region, box);
    std::string s = Header(size, size);
    s += "<defs>" + Gradient("a", p.AreaTop, p.AreaBottom) + "</defs>\n";
    // A wide translucent stroke under a thin one reads as a soft outline.
    s += "<path d=\"" + d + "\" fill=\"url(#a)\" fill-rule=\"evenodd\" stroke=\"" + p.AreaEdge +
         "\" stroke-opacity=\"0.3\" stroke-width=\"8\" stroke-linejoin=\"round\"/>\n";
    s += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + p.AreaEdge + "\" stroke-width=\"2.5\" stroke-linejoin=\"round\"/>\n";
    s += "</svg>\n";
    return s;
}

std::string SvgPainter::Solved(const Polygon& region, const Palette& p, const Bounds& box, Rng& rng) {
    std::string d = PathData(region, box);
    // The gloss is placed by the figure's own bounds, not by the padded box. y still points up
    // here, so 0.66 of the height lies above the middle: a figure 100 wide and 200 high at the
    // origin gets its centre at (38, 132).
    Bounds fig = region.GetBounds();
    // A gloss: the figure shrunk a little and cut by a soft ellipse towards its upper left.
    Polygon gloss = region.Offset(-8.0, 0.5).Intersection(
        Polygon::Ellipse({fig.MinX + fig.Width() * 0.38, fig.MinY + fig.Height() * 0.66}, fig.Width() * 0.48,
                         fig.Height() * 0.4));
    std::string s = Header(box.Width(), box.Height());
    s += "<defs>" + Gradient("s", p.SolvedTop, p.SolvedBottom) + "</defs>\n";
    // The shadow is written before the figure, which then covers all but its lower rim. It reaches
    // 7 units down and the white stroke 2 units outwards, so the box needs padding to show both.
    s += "<path d=\"" + d + "\" transform=\"translate(0 7)\" fill=\"#3B3355\" fill-opacity=\"0.13\" fill-rule=\"evenodd\"/>\n";
    s += "<path d=\"" + d + "\" fill=\"url(#s)\" fill-rule=\"evenodd\" stroke=\"#FFFFFF\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n";
    // A narrow figure can vanish when shrunk by 8 units; it then gets no gloss path.
    if (!gloss.Empty()) {
        s += "<path d=\"" + PathData(gloss.Cleaned(0.5), box) + "\" fill=\"#FFFFFF\" fill-opacity=\"0.22\" fill-rule=\"evenodd\"/>\n";
    }
    for (int i = 0; i < 5; ++i) {
        s += Sparkle(rng.Range(10, box.Width() - 10), rng.Range(10, box.Height() - 10), rng.Range(6, 11), p.Sparkle);
    }
    s += "</svg>\n";
    return s;
}

// The stroke straddles the disc's edge, so the disc reaches 27 units from the centre and the pale
// halo of radius 31 still shows around it.
std::string SvgPainter::TargetMarker() {
    return Header(64, 64) +
           "<defs><radialGradient id=\"t\" cx=\"0.4\" cy=\"0.35\" r=\"0.7\"><stop offset=\"0\" stop-color=\"#FFD8A8\"/>"
           "<stop offset=\"1\" stop-color=\"#F26B6B\"/></radialGradient></defs>\n"
           "<circle cx=\"32\" cy=\"32\" r=\"31\" fill=\"#FFFFFF\" fill-opacity=\"0.55\"/>\n"
           "<circle cx=\"32\" cy=\"32\" r=\"25\" fill=\"url(#t)\" stroke=\"#FFFFFF\" stroke-width=\"4\"/>\n"
           "<circle cx=\"32\" cy=\"32\" r=\"8\" fill=\"#FFFFFF\"/>\n</svg>\n";
}

std::string SvgPainter::HintMarker() {
    return Header(32, 32) +
           "<circle cx=\"16\" cy=\"16\" r=\"15\" fill=\"#5B7CFA\" fill-opacity=\"0.35\"/>\n"
           "<circle cx=\"16\" cy=\"16\" r=\"8\" fill=\"#FFFFFF\" stroke=\"#5B7CFA\" stroke-width=\"3\"/>\n</svg>\n";
}

}  // namespace levelgen
