/*
 * Builds the pictures for levels: silhouettes, font glyphs, corridor layouts and the fixed
 * tutorial pictures. Silhouettes, glyphs and corridors are drawn at their own size first and then
 * fitted to one common picture box. Corridors also carry target spots, and whatever moves, scales,
 * mirrors or turns the region has to be applied to the spots too, or they drift off the corridors.
 * Corridor layouts draw from the caller's Rng, so adding, removing or reordering draws changes the
 * pictures a seed gives. A missing font, an empty glyph outline or an unknown corridor kind yields
 * a shape with its names set but an empty region.
 */
#include "content/levelgen/ShapeFamilies.h"

#include "content/levelgen/BranchingCorridors.h"
#include "content/levelgen/SilhouetteShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {
namespace {

using P = Polygon;

P Ring(Vec2 c, double outer, double inner) { return P::Circle(c, outer).Difference(P::Circle(c, inner)); }

// Zero degrees points along +x and 90 along +y.
Vec2 Polar(Vec2 c, double r, double deg) {
    double a = deg * std::numbers::pi / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// A branch tree grown from a root upwards; tips are collected as spots.
void Grow(Vec2 from, double angleDeg, double length, int depth, double width, Rng& rng, P& region,
          std::vector<Vec2>& tips) {
    Vec2 to = Polar(from, length, angleDeg);
    region = region.Union(P::Stroke({from, to}, width));
    // The last level ends in a tip instead of branching, so a starting depth of d gives 2^d tips:
    // depth 2 gives 4.
    if (depth <= 0) {
        tips.push_back(to);
        return;
    }
    // Both sides share one spread but draw their own lengths. The left subtree takes all its draws
    // before the right length is drawn, so swapping the two calls changes the tree.
    double spread = rng.Range(28, 42);
    Grow(to, angleDeg + spread, length * rng.Range(0.62, 0.78), depth - 1, width, rng, region, tips);
    Grow(to, angleDeg - spread, length * rng.Range(0.62, 0.78), depth - 1, width, rng, region, tips);
}

}  // namespace

// The box is 424 units square and centred on (256, 256), which is why mirroring about x = 256
// elsewhere maps it onto itself.
Bounds ShapeFamilies::PictureBox() { return {44, 44, 468, 468}; }

const std::vector<std::string>& ShapeFamilies::Silhouettes() { return SilhouetteShapes::FirstSubjects(); }

const std::vector<std::string>& ShapeFamilies::LaterSilhouettes() { return SilhouetteShapes::LaterSubjects(); }

const std::vector<std::string>& ShapeFamilies::BranchingKinds() { return BranchingCorridors::Kinds(); }

const std::vector<std::string>& ShapeFamilies::Corridors() {
    static const std::vector<std::string> list = {"zigzag", "spiral", "rings", "branches",
                                                  "maze",   "comb",   "wave",  "spokes"};
    return list;
}

// The last field marks symbols; in Glyph it selects the family name and how much weight is added
// to the outline.
const std::vector<ShapeFamilies::GlyphEntry>& ShapeFamilies::Glyphs() {
    static const std::vector<GlyphEntry> list = {
        {"letter_a", U'A', false}, {"letter_b", U'B', false}, {"letter_c", U'C', false}, {"letter_e", U'E', false},
        {"letter_g", U'G', false}, {"letter_h", U'H', false}, {"letter_k", U'K', false}, {"letter_m", U'M', false},
        {"letter_n", U'N', false}, {"letter_p", U'P', false}, {"letter_r", U'R', false}, {"letter_s", U'S', false},
        {"letter_u", U'U', false}, {"letter_w", U'W', false}, {"letter_x", U'X', false}, {"letter_y", U'Y', false},
        {"letter_z", U'Z', false}, {"letter_q", U'Q', false}, {"digit_2", U'2', false}, {"digit_3", U'3', false},
        {"digit_5", U'5', false},  {"digit_6", U'6', false},  {"digit_8", U'8', false},  {"digit_9", U'9', false},
        {"star", U'\u2605', true}, {"heart", U'\u2665', true}, {"umbrella", U'\u2602', true},
        {"note", U'\u266A', true}, {"plane", U'\u2708', true}, {"sun", U'\u2600', true}, {"club", U'\u2663', true},
        {"spade", U'\u2660', true}, {"anchor", U'\u2693', true},
        {"clover", U'\u2618', true}, {"phone", U'\u260E', true}, {"bolt", U'\u26A1', true},
        {"envelope", U'\u2709', true}, {"snowflake", U'\u2744', true},
        {"yinyang", U'\u262F', true}, {"notes", U'\u266B', true}, {"scissors", U'\u2702', true},
        {"knight", U'\u265E', true}, {"flag", U'\u2691', true},
    };
    return list;
}

const std::vector<ShapeFamilies::GlyphEntry>& ShapeFamilies::LaterLetters() {
    // Only letters that do not look like one another or like a letter or digit of the first list once fitted
    // to the picture box (so no Greek P, Cyrillic Г or П, no З beside the 3, no n beside the eta, no p beside
    // the rho, no y beside the Cyrillic U, one case of each form).
    static const std::vector<GlyphEntry> list = {
        {"greek_gamma", U'\u0393', false},   {"greek_delta", U'\u0394', false},   {"greek_theta", U'\u0398', false},
        {"greek_lambda", U'\u039B', false},  {"greek_pi", U'\u03A0', false},
        {"greek_sigma", U'\u03A3', false},   {"greek_phi", U'\u03A6', false},     {"greek_psi", U'\u03A8', false},
        {"greek_omega", U'\u03A9', false},   {"greek_alpha", U'\u03B1', false},   {"greek_beta", U'\u03B2', false},
        {"greek_small_delta", U'\u03B4', false},
        {"greek_epsilon", U'\u03B5', false}, {"greek_zeta", U'\u03B6', false},    {"greek_eta", U'\u03B7', false},
        {"greek_small_lambda", U'\u03BB', false}, {"greek_mu", U'\u03BC', false}, {"greek_small_xi", U'\u03BE', false},
        {"greek_rho", U'\u03C1', false},     {"greek_small_sigma", U'\u03C3', false}, {"greek_small_omega", U'\u03C9', false},
        {"cyrillic_be", U'\u0411', false},   {"cyrillic_de", U'\u0414', false},   {"cyrillic_zhe", U'\u0416', false},
        {"cyrillic_i", U'\u0418', false},    {"cyrillic_u", U'\u0423', false},    {"cyrillic_tse", U'\u0426', false},
        {"cyrillic_che", U'\u0427', false},  {"cyrillic_sha", U'\u0428', false},  {"cyrillic_hard_sign", U'\u042A', false},
        {"cyrillic_e", U'\u042D', false},    {"cyrillic_yu", U'\u042E', false},   {"cyrillic_ya", U'\u042F', false},
        {"letter_d", U'D', false},           {"letter_f", U'F', false},           {"letter_j", U'J', false},
        {"letter_l", U'L', false},           {"letter_t", U'T', false},           {"letter_v", U'V', false},
        {"digit_0", U'0', false},            {"digit_4", U'4', false},            {"digit_7", U'7', false},
        {"small_a", U'a', false},            {"small_b", U'b', false},            {"small_d", U'd', false},
        {"small_e", U'e', false},            {"small_f", U'f', false},            {"small_g", U'g', false},
        {"small_h", U'h', false},            {"small_m", U'm', false},            {"small_r", U'r', false},
        {"small_t", U't', false},            {"small_k", U'k', false},            {"small_q", U'q', false},
        {"sharp_s", U'\u00DF', false},       {"ampersand", U'&', false},          {"at_sign", U'@', false},
    };
    return list;
}

const std::vector<ShapeFamilies::GlyphEntry>& ShapeFamilies::LaterSymbols() {
    // Symbols solid enough for a finger; the thin line drawings of the font (notes, zodiac, outlined
    // figures) leave no room for a stroke.
    static const std::vector<GlyphEntry> list = {
        {"king", U'\u265A', true},       {"queen", U'\u265B', true},      {"rook", U'\u265C', true},
        {"bishop", U'\u265D', true},     {"pawn", U'\u265F', true},       {"diamond", U'\u2666', true},
        {"hammers", U'\u2692', true},    {"gear", U'\u2699', true},       {"pointer", U'\u261B', true},
        {"check", U'\u2714', true},      {"plus", U'\u271A', true},       {"maltese", U'\u2720', true},
        {"propeller", U'\u2723', true},  {"quatrefoil", U'\u2724', true}, {"twinkle", U'\u2726', true},
        {"badge", U'\u272A', true},      {"asterisk", U'\u2731', true},   {"burst", U'\u2738', true},
        {"florette", U'\u273F', true},   {"pinwheel", U'\u2743', true},   {"arrow", U'\u279C', true},
        {"arrowhead", U'\u27A4', true},  {"dart", U'\u27BD', true},       {"shogi", U'\u2617', true},
        {"command", U'\u2318', true},    {"hexagon", U'\u2B22', true},    {"triangle", U'\u25B2', true},
        {"half_disc", U'\u25D0', true},  {"blossom", U'\u273D', true},    {"sunburst", U'\u2739', true},
        {"turn_arrow", U'\u21BB', true}, {"up_arrow", U'\u21E7', true},
    };
    return list;
}

Shape ShapeFamilies::Silhouette(const std::string& subject, const ShapeParams& params) const {
    Shape s;
    s.Subject = subject;
    s.Family = "silhouette";
    P region = SilhouetteShapes::Draw(subject);
    // The fit afterwards centres the picture again, so mirroring here only has to flip it; where
    // the drawing lay beforehand does not matter.
    if (params.Mirror) region = region.MirroredX(256);
    s.Region = region.FittedTo(PictureBox());
    return s;
}

Shape ShapeFamilies::Glyph(const GlyphEntry& entry, const ShapeParams& params) const {
    Shape s;
    s.Subject = entry.Subject;
    s.Family = entry.Symbol ? "symbol" : "glyph";
    if (!mFont) return s;
    P region = mFont->Outline(entry.CodePoint);
    if (region.Empty()) return s;
    // Fitting first puts the outline in picture units, so the weight added next means the same for
    // each glyph whatever size the font delivers.
    region = region.FittedTo(PictureBox());
    // A touch of weight keeps thin strokes of symbols wide enough for a finger.
    region = region.Offset(entry.Symbol ? 6.0 : 3.0).Cleaned(0.3);
    if (params.Mirror) region = region.MirroredX(256);
    // The added weight pushes the outline past the box, so it is fitted again: a symbol 424 tall
    // has grown to about 436 and shrinks back by 424 / 436.
    s.Region = region.FittedTo(PictureBox());
    return s;
}

Shape ShapeFamilies::Corridor(const std::string& kind, const ShapeParams& params, Rng& rng) const {
    Shape s;
    s.Subject = kind;
    s.Family = "corridor";
    const double w = params.Width;
    const int cx = params.Complexity;
    P region;
    // An alias into the result: whatever a branch below adds is already part of the returned
    // shape.
    std::vector<Vec2>& spots = s.Spots;
    if (kind == "zigzag") {
        // Later levels vary the number of teeth and how far each one reaches.
        int teeth = 3 + cx + (params.Vary ? rng.Int(-1, 1) : 0);
        // Even corners fall in x 60 to 110 and odd ones in 402 to 452; with Vary the bands widen
        // to 60 to 150 and 362 to 452.
        const double reach = params.Vary ? 90.0 : 50.0;
        Path line;
        // The number of teeth counts segments, so there is one more corner than teeth, and each
        // corner is a spot. Four teeth give corners at y = 60, 158, 256, 354 and 452.
        for (int i = 0; i <= teeth; ++i) {
            double y = 60 + 392.0 * i / teeth;
            double x = (i % 2 == 0) ? rng.Range(60, 60 + reach) : rng.Range(452 - reach, 452);
            line.push_back({x, y});
            spots.push_back({x, y});
        }
        region = P::Stroke(line, w);
    } else if (kind == "spiral") {
        // Neighbouring windings lie 178 / turns apart, which is close to w + 22 while the clamp
        // does not act, leaving a gap of about 22 between them. A width of 70 gives 1.96 turns
        // with windings 91 apart.
        double turns = std::clamp(180.0 / (w + 22.0), 1.5, 2.75);
        Path line;
        double start = rng.Range(0, 360);
        // About 48 points per turn keep the curve smooth, and a spot on each 24th point places one
        // roughly every half turn, starting at the inner end.
        int n = static_cast<int>(turns * 48);
        for (int i = 0; i <= n; ++i) {
            double t = static_cast<double>(i) / n;
            line.push_back(Polar({256, 256}, 36 + 178 * t, start + 360.0 * turns * t));
            if (i % 24 == 0) spots.push_back(line.back());
        }
        region = P::Stroke(line, w);
    } else if (kind == "rings") {
        int count = 2 + std::min(cx, 2);
        // More rings get a smaller radius. With the plain rise and spread, neighbours overlap and
        // so form one region: three rings of radius 92 have centres about 164 apart, less than the
        // 184 at which they would only touch.
        double R = count == 2 ? 120 : (count == 3 ? 92 : 74);
        // Later levels stagger the rings by different heights and spread them a little differently.
        const double rise = params.Vary ? rng.Range(20, 90) : 40.0;
        const double spread = params.Vary ? rng.Range(1.45, 1.7) : 1.55;
        for (int i = 0; i < count; ++i) {
            // Counts from the middle of the row, so three rings get offsets -1, 0 and 1 and the
            // row is centred on 256.
            double x = 256 + (i - (count - 1) * 0.5) * R * spread;
            double y = 256 + ((i % 2) ? rise : -rise);
            region = region.Union(Ring({x, y}, R, R - w));
            // Half a width inside the outer radius is the middle of the band. Raised rings get
            // this spot at the top and lowered ones at the bottom, on the side away from the row's
            // centre line.
            spots.push_back({x, y + (i % 2 ? 1 : -1) * (R - w * 0.5)});
            spots.push_back({x + ((i == 0) ? -1 : 1) * (R - w * 0.5), y});
        }
    } else if (kind == "branches") {
        std::vector<Vec2> tips;
        // Complexity 0 gives 2 tips, 1 gives 4, and 2 or 3 give 8. The trunk runs from y = 40 to
        // 190, so the shoot added below at y = 110 starts on it.
        Grow({256, 40}, 90, 150, 1 + std::min(cx, 2), w, rng, region, tips);
        spots = tips;
        if (cx >= 2) {
            // A short side shoot off the trunk: a dead end without a target.
            region = region.Union(P::Stroke({{256, 110}, Polar({256, 110}, 90, rng.Chance(0.5) ? 20 : 160)}, w));
        }
    } else if (kind == "maze") {
        // Cell centres run from 56 to 456 in both directions: 200 apart on the 3 by 3 grid, 133.3
        // on the 4 by 4 one.
        int cols = cx >= 2 ? 4 : 3, rows = cols;
        double step = 400.0 / (cols - 1);
        auto centre = [&](int c, int r) { return Vec2{56 + c * step, 56 + r * step}; };
        std::vector<int> seen(cols * rows, 0);
        std::vector<int> stack{rng.Int(0, cols * rows - 1)};
        std::vector<int> degree(cols * rows, 0);
        seen[stack[0]] = 1;
        // A depth-first walk: each step opens a corridor to a random unseen neighbour. Since a
        // cell is entered only once, the corridors form a tree: every cell is joined and there are
        // no loops.
        while (!stack.empty()) {
            int cur = stack.back();
            int c = cur % cols, r = cur / cols;
            std::vector<int> next;
            if (c > 0 && !seen[cur - 1]) next.push_back(cur - 1);
            if (c + 1 < cols && !seen[cur + 1]) next.push_back(cur + 1);
            if (r > 0 && !seen[cur - cols]) next.push_back(cur - cols);
            if (r + 1 < rows && !seen[cur + cols]) next.push_back(cur + cols);
            // Nothing unseen around this cell, so step back to the one before; the walk ends once
            // it has backed out of its starting cell.
            if (next.empty()) {
                stack.pop_back();
                continue;
            }
            // With a single neighbour to choose from, Int(0, 0) returns 0 without using a draw.
            int n = next[static_cast<size_t>(rng.Int(0, static_cast<int>(next.size()) - 1))];
            seen[n] = 1;
            ++degree[cur];
            ++degree[n];
            region = region.Union(P::Stroke({centre(c, r), centre(n % cols, n / cols)}, w));
            stack.push_back(n);
        }
        for (int i = 0; i < cols * rows; ++i) {
            // One corridor means a dead end. The starting cell counts too when only one corridor
            // leaves it.
            if (degree[i] == 1) spots.push_back(centre(i % cols, i / cols));
        }
    } else if (kind == "comb") {
        int teeth = 3 + cx;
        double y0 = 90;
        region = P::Stroke({{60, y0}, {452, y0}}, w);
        for (int i = 0; i < teeth; ++i) {
            // The outer teeth stand on the two ends of the bar. Complexity 1 gives four teeth, at
            // x = 60, 190.7, 321.3 and 452.
            double x = 60 + 392.0 * i / (teeth - 1);
            double top = rng.Range(300, 450);
            region = region.Union(P::Stroke({{x, y0}, {x, top}}, w));
            spots.push_back({x, top});
        }
    } else if (kind == "wave") {
        // Later levels draw waves of their own number, height, swing and phase; the first hundred keep the plain sine.
        int waves = params.Vary ? rng.Int(1, 3) : 1 + (cx + 1) / 2;
        const double reach = params.Vary ? rng.Range(0.6, 1.0) : 1.0;
        const double skew = params.Vary ? rng.Range(-0.35, 0.35) : 0.0;
        const double phase = params.Vary ? rng.Range(-0.5, 0.5) : 0.0;
        Path line;
        for (int i = 0; i <= 120; ++i) {
            double t = i / 120.0;
            double y = 60 + 392 * t;
            // Half the width is taken off so that the corridor's edge, not its centre line, stops
            // at the limit: width 70 swings 161, and 256 + 161 + 35 = 452. A skew of 0.35 makes
            // the swing grow from 0.65 to 1.35 times its size along the way.
            double swing = (196 - w * 0.5) * reach * (1.0 + skew * (2.0 * t - 1.0));
            // The odd number of half waves puts both ends on the centre line when phase is 0; 2
            // waves make 5 half waves.
            line.push_back({256 + swing * std::sin(phase + t * std::numbers::pi * (2 * waves + 1)), y});
            // Gives seven spots, evenly spaced in y, however many waves there are.
            if (i % 20 == 0) spots.push_back(line.back());
        }
        region = P::Stroke(line, w);
    } else if (kind == "spokes") {
        int n = 4 + cx;
        // Turning by more than one gap between spokes would only repeat the same set of
        // directions.
        double start = rng.Range(0, 360.0 / n);
        Vec2 c{256, 256};
        region = P::Circle(c, w * 0.9);
        for (int i = 0; i < n; ++i) {
            double len = rng.Range(150, 205);
            Vec2 tip = Polar(c, len, start + 360.0 * i / n);
            region = region.Union(P::Stroke({c, tip}, w));
            spots.push_back(tip);
        }
        // Opens a hole in the hub and puts a small island in its middle, so strokes have to go
        // round. Width 70 gives a hub of radius 63 and a hole of radius 27. This must follow the
        // loop, because each spoke starts at the centre and would fill the hole again.
        if (cx >= 2) region = region.Difference(P::Circle(c, w * 0.9 - 36)).Union(P::Circle(c, 8));
    } else if (BranchingCorridors::IsKind(kind)) {
        // These are drawn at the width they should have once fitted to the picture: the layout is drawn,
        // measured and drawn again from the same draws with the width divided by the fitting scale.
        const Bounds box = PictureBox();
        ShapeParams drawn = params;
        // Each pass restarts from this copy, so all passes draw the same layout, and the caller's
        // Rng ends up advanced by one build rather than several.
        Rng start = rng;
        for (int pass = 0; pass < 3; ++pass) {
            rng = start;
            // Otherwise spots from the previous pass, placed for another width, would stay in the
            // list.
            spots.clear();
            region = BranchingCorridors::Build(kind, drawn, rng, spots);
            const Bounds b = region.GetBounds();
            const double fit = std::min(box.Width() / std::max(1.0, b.Width()), box.Height() / std::max(1.0, b.Height()));
            if (std::abs(fit - 1.0) < 0.01) break;
            drawn.Width = drawn.Width / fit;
        }
    } else {
        // Returns before the fitting step, with no region and no spots.
        return s;
    }
    // Taken before region is overwritten, as the spots below are moved relative to the old centre.
    Bounds before = region.GetBounds();
    region = region.FittedTo(PictureBox());
    Bounds after = region.GetBounds();
    // Recovers the scale the fit used. A region of 500 by 300 becomes 424 by 254.4, a scale of
    // 0.848, so a spot 100 left of the old centre ends 84.8 left of the new one. The lower limit
    // of 1.0 avoids dividing by zero for an empty region.
    double scale = std::min(after.Width() / std::max(1.0, before.Width()), after.Height() / std::max(1.0, before.Height()));
    // Fitting stretches the corridors; spots follow the same transform.
    for (Vec2& p : spots) p = after.Centre() + (p - before.Centre()) * scale;
    if (params.Mirror) {
        region = region.MirroredX(256);
        // The same reflection as MirroredX(256), since 2 * 256 = 512.
        for (Vec2& p : spots) p.x = 512 - p.x;
    }
    s.Region = region;
    return s;
}

Shape ShapeFamilies::Reshaped(const Shape& shape, double turnDegrees, double squash) {
    // An unchanged shape is handed back as it is, without another round of fitting.
    if (turnDegrees == 0.0 && squash == 1.0) return shape;
    const Vec2 c{256, 256};
    const double a = turnDegrees * std::numbers::pi / 180.0, ca = std::cos(a), sa = std::sin(a);
    auto map = [&](Vec2 p) {
        // The squash acts on the upright picture and the turn follows; the other order would
        // squash along a slanted axis. With squash 0.5 and a turn of 90, (356, 256) first moves to
        // (306, 256) and then to (256, 306).
        Vec2 d{(p.x - c.x) * squash, p.y - c.y};
        return Vec2{c.x + d.x * ca - d.y * sa, c.y + d.x * sa + d.y * ca};
    };
    Shape out = shape;
    std::vector<Path> rings = shape.Region.Paths();
    for (Path& r : rings) {
        for (Vec2& p : r) p = map(p);
    }
    // Holes come back as rings among the others, and the even-odd rule turns them into holes
    // again.
    Polygon region = Polygon::FromPaths(rings);
    // The spots need both steps, this map and then the fit below, to stay where they were in the
    // picture.
    for (Vec2& p : out.Spots) p = map(p);
    const Bounds before = region.GetBounds();
    out.Region = region.FittedTo(PictureBox());
    const Bounds after = out.Region.GetBounds();
    const double scale = std::min(after.Width() / std::max(1.0, before.Width()), after.Height() / std::max(1.0, before.Height()));
    for (Vec2& p : out.Spots) p = after.Centre() + (p - before.Centre()) * scale;
    return out;
}

// Index 0 is the ball, 1 the bone, and any other value the rainbow. These pictures are not fitted
// to the box, so their coordinates are final.
Shape ShapeFamilies::Tutorial(int index) const {
    Shape s;
    s.Family = "tutorial";
    if (index == 0) {
        s.Subject = "ball";
        s.Region = P::Circle({256, 256}, 150);
        s.Spots = {{256, 256}};
    } else if (index == 1) {
        s.Subject = "bone";
        P bar = P::RoundedRect(110, 206, 402, 306, 40);
        P knobs = P::Circle({110, 226}, 52).Union(P::Circle({110, 286}, 52));
        knobs = knobs.Union(P::Circle({402, 226}, 52)).Union(P::Circle({402, 286}, 52));
        s.Region = bar.Union(knobs);
        // The spots sit 16 units inward from the knob centres, on the bar's middle line.
        s.Spots = {{126, 256}, {386, 256}};
    } else {
        s.Subject = "rainbow";
        Path arc;
        // Steps of 5 degrees from 180 down to 0 give 37 points on a half circle.
        for (int i = 0; i <= 36; ++i) arc.push_back(Polar({256, 150}, 170, 180.0 - 5.0 * i));
        s.Region = P::Stroke(arc, 110);
        // On the middle line of the band, which spans radii 115 to 225; the outer two lie 10
        // degrees in from the ends of the arc.
        s.Spots = {Polar({256, 150}, 170, 170), Polar({256, 150}, 170, 90), Polar({256, 150}, 170, 10)};
    }
    return s;
}

}  // namespace levelgen
