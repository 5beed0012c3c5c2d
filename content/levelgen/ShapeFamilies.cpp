#include "content/levelgen/ShapeFamilies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {
namespace {

using P = Polygon;

P Poly(const Path& ring) { return P::FromPaths({ring}); }

P Ring(Vec2 c, double outer, double inner) { return P::Circle(c, outer).Difference(P::Circle(c, inner)); }

Vec2 Polar(Vec2 c, double r, double deg) {
    double a = deg * std::numbers::pi / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

P House() {
    P body = P::Rect(116, 60, 396, 276);
    P roof = Poly({{80, 262}, {432, 262}, {256, 444}});
    P chimney = P::Rect(322, 300, 372, 430);
    P windows = P::Rect(150, 170, 200, 220).Union(P::Rect(312, 170, 362, 220));
    P door = P::RoundedRect(228, 40, 284, 150, 20);
    return body.Union(roof).Union(chimney).Difference(windows).Difference(door);
}

P Fish() {
    P body = P::Ellipse({228, 256}, 160, 100);
    P tail = Poly({{350, 256}, {470, 352}, {440, 256}, {470, 160}});
    P fin = Poly({{200, 330}, {300, 410}, {290, 320}});
    P eye = P::Circle({140, 282}, 15);
    return body.Union(tail).Union(fin).Difference(eye);
}

P Tree() {
    P trunk = P::Rect(224, 36, 288, 140);
    P t1 = Poly({{86, 122}, {426, 122}, {256, 268}});
    P t2 = Poly({{118, 222}, {394, 222}, {256, 360}});
    P t3 = Poly({{156, 318}, {356, 318}, {256, 468}});
    return trunk.Union(t1).Union(t2).Union(t3);
}

P Cloud() {
    P c = P::RoundedRect(100, 140, 420, 230, 44);
    c = c.Union(P::Circle({170, 236}, 72)).Union(P::Circle({256, 296}, 96)).Union(P::Circle({346, 246}, 78));
    return c.Union(P::Circle({410, 196}, 52)).Union(P::Circle({112, 190}, 50));
}

P Cat() {
    P head = P::Circle({256, 226}, 156);
    P ears = Poly({{120, 300}, {140, 464}, {248, 368}}).Union(Poly({{392, 300}, {372, 464}, {264, 368}}));
    P eyes = P::Ellipse({196, 250}, 18, 28).Union(P::Ellipse({316, 250}, 18, 28));
    P nose = Poly({{240, 196}, {272, 196}, {256, 176}});
    return head.Union(ears).Difference(eyes).Difference(nose);
}

P Boat() {
    P hull = Poly({{70, 160}, {442, 160}, {384, 64}, {128, 64}});
    P mast = P::Rect(234, 150, 280, 446);
    P sail = Poly({{268, 186}, {268, 436}, {444, 186}});
    P jib = Poly({{246, 206}, {246, 396}, {96, 206}});
    return hull.Union(mast).Union(sail).Union(jib);
}

P Key() {
    P bow = Ring({150, 256}, 104, 46);
    P shaft = P::Rect(236, 228, 446, 286);
    P teeth = P::Rect(340, 164, 386, 240).Union(P::Rect(400, 176, 446, 240));
    return bow.Union(shaft).Union(teeth);
}

P Mushroom() {
    P cap = P::Ellipse({256, 290}, 200, 150).Intersection(P::Rect(0, 280, 512, 512));
    cap = cap.Union(P::Ellipse({256, 286}, 200, 34));
    P stem = P::RoundedRect(200, 56, 312, 300, 36);
    P spots = P::Circle({180, 370}, 24).Union(P::Circle({300, 392}, 20)).Union(P::Circle({372, 318}, 16));
    return cap.Union(stem).Difference(spots);
}

P Rocket() {
    P body = P::Ellipse({256, 260}, 84, 190);
    P fins = Poly({{186, 170}, {106, 64}, {206, 110}}).Union(Poly({{326, 170}, {406, 64}, {306, 110}}));
    P flame = Poly({{216, 86}, {296, 86}, {256, 30}});
    P window = P::Circle({256, 318}, 30);
    return body.Union(fins).Union(flame).Difference(window);
}

P Snowman() {
    P s = P::Circle({256, 136}, 104).Union(P::Circle({256, 290}, 76)).Union(P::Circle({256, 398}, 56));
    P hat = P::Rect(212, 440, 300, 496).Union(P::Rect(190, 436, 322, 456));
    P buttons = P::Circle({256, 300}, 10).Union(P::Circle({256, 264}, 10));
    return s.Union(hat).Difference(buttons);
}

P Flower() {
    Vec2 c{256, 320};
    P f = P::Circle(c, 56);
    for (int i = 0; i < 6; ++i) f = f.Union(P::Circle(Polar(c, 92, 90 + 60.0 * i), 52));
    P stem = P::Rect(232, 36, 280, 240);
    P leaf = P::Ellipse({330, 130}, 70, 30, 30).Union(P::Ellipse({182, 100}, 60, 28, -30));
    return f.Union(stem).Union(leaf).Difference(P::Circle(c, 18));
}

P Car() {
    P body = P::RoundedRect(56, 120, 456, 236, 34);
    P cabin = Poly({{126, 230}, {386, 230}, {334, 336}, {178, 336}});
    P wheels = P::Circle({150, 116}, 54).Union(P::Circle({362, 116}, 54));
    P windows = Poly({{186, 248}, {250, 248}, {250, 314}, {200, 314}})
                    .Union(Poly({{266, 248}, {330, 248}, {316, 314}, {266, 314}}));
    return body.Union(cabin).Union(wheels).Difference(windows);
}

P Castle() {
    P keep = P::Rect(120, 60, 392, 300);
    P towers = P::Rect(64, 60, 170, 380).Union(P::Rect(342, 60, 448, 380));
    P merlons = P::Rect(64, 376, 108, 428).Union(P::Rect(126, 376, 170, 428));
    merlons = merlons.Union(P::Rect(342, 376, 386, 428)).Union(P::Rect(404, 376, 448, 428));
    merlons = merlons.Union(P::Rect(196, 296, 240, 346)).Union(P::Rect(272, 296, 316, 346));
    P gate = P::Circle({256, 70}, 54).Union(P::Rect(202, 40, 310, 70));
    return keep.Union(towers).Union(merlons).Difference(gate);
}

P Cup() {
    P body = P::RoundedRect(96, 70, 340, 380, 36);
    P handle = Ring({340, 236}, 100, 48);
    P steam = P::Stroke({{170, 400}, {150, 440}, {180, 480}}, 36).Union(P::Stroke({{270, 400}, {250, 440}, {280, 480}}, 36));
    return body.Union(handle).Union(steam);
}

P Butterfly() {
    P w = P::Ellipse({160, 330}, 110, 84, -25).Union(P::Ellipse({352, 330}, 110, 84, 25));
    w = w.Union(P::Ellipse({184, 160}, 80, 62, 20)).Union(P::Ellipse({328, 160}, 80, 62, -20));
    P body = P::RoundedRect(230, 80, 282, 430, 26);
    P holes = P::Circle({136, 346}, 22).Union(P::Circle({376, 346}, 22));
    return w.Union(body).Difference(holes);
}

P Lighthouse() {
    P tower = Poly({{180, 50}, {332, 50}, {300, 350}, {212, 350}});
    P gallery = P::Rect(186, 346, 326, 384);
    P lamp = P::Rect(214, 380, 298, 438);
    P roof = Poly({{196, 434}, {316, 434}, {256, 494}});
    P rock = P::Ellipse({256, 54}, 200, 36);
    P window = P::RoundedRect(236, 200, 276, 250, 16);
    return tower.Difference(window).Union(gallery).Union(lamp).Union(roof).Union(rock);
}

P Apple() {
    P a = P::Circle({200, 230}, 136).Union(P::Circle({312, 230}, 136));
    a = a.Difference(P::Circle({256, 392}, 34)).Difference(P::Circle({256, 60}, 26));
    P stem = P::Stroke({{256, 340}, {262, 400}, {280, 450}}, 40);
    P leaf = P::Ellipse({340, 430}, 64, 28, 25);
    return a.Union(stem).Union(leaf);
}

P SilhouetteBySubject(const std::string& s) {
    if (s == "house") return House();
    if (s == "fish") return Fish();
    if (s == "tree") return Tree();
    if (s == "cloud") return Cloud();
    if (s == "cat") return Cat();
    if (s == "boat") return Boat();
    if (s == "key") return Key();
    if (s == "mushroom") return Mushroom();
    if (s == "rocket") return Rocket();
    if (s == "snowman") return Snowman();
    if (s == "flower") return Flower();
    if (s == "car") return Car();
    if (s == "castle") return Castle();
    if (s == "cup") return Cup();
    if (s == "butterfly") return Butterfly();
    if (s == "lighthouse") return Lighthouse();
    if (s == "apple") return Apple();
    return {};
}

// A branch tree grown from a root upwards; tips are collected as spots.
void Grow(Vec2 from, double angleDeg, double length, int depth, double width, Rng& rng, P& region,
          std::vector<Vec2>& tips) {
    Vec2 to = Polar(from, length, angleDeg);
    region = region.Union(P::Stroke({from, to}, width));
    if (depth <= 0) {
        tips.push_back(to);
        return;
    }
    double spread = rng.Range(28, 42);
    Grow(to, angleDeg + spread, length * rng.Range(0.62, 0.78), depth - 1, width, rng, region, tips);
    Grow(to, angleDeg - spread, length * rng.Range(0.62, 0.78), depth - 1, width, rng, region, tips);
}

}  // namespace

Bounds ShapeFamilies::PictureBox() { return {44, 44, 468, 468}; }

const std::vector<std::string>& ShapeFamilies::Silhouettes() {
    static const std::vector<std::string> list = {"house",  "fish",    "tree",   "cloud",  "cat",       "boat",
                                                  "key",    "mushroom", "rocket", "snowman", "flower",   "car",
                                                  "castle", "cup",     "butterfly", "lighthouse", "apple"};
    return list;
}

const std::vector<std::string>& ShapeFamilies::Corridors() {
    static const std::vector<std::string> list = {"zigzag", "spiral", "rings", "branches",
                                                  "maze",   "comb",   "wave",  "spokes"};
    return list;
}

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

Shape ShapeFamilies::Silhouette(const std::string& subject, const ShapeParams& params) const {
    Shape s;
    s.Subject = subject;
    s.Family = "silhouette";
    P region = SilhouetteBySubject(subject);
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
    region = region.FittedTo(PictureBox());
    // A touch of weight keeps thin strokes of symbols wide enough for a finger.
    region = region.Offset(entry.Symbol ? 6.0 : 3.0).Cleaned(0.3);
    if (params.Mirror) region = region.MirroredX(256);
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
    std::vector<Vec2>& spots = s.Spots;
    if (kind == "zigzag") {
        int teeth = 3 + cx;
        Path line;
        for (int i = 0; i <= teeth; ++i) {
            double y = 60 + 392.0 * i / teeth;
            double x = (i % 2 == 0) ? rng.Range(60, 110) : rng.Range(402, 452);
            line.push_back({x, y});
            spots.push_back({x, y});
        }
        region = P::Stroke(line, w);
    } else if (kind == "spiral") {
        double turns = std::clamp(180.0 / (w + 22.0), 1.5, 2.75);
        Path line;
        double start = rng.Range(0, 360);
        int n = static_cast<int>(turns * 48);
        for (int i = 0; i <= n; ++i) {
            double t = static_cast<double>(i) / n;
            line.push_back(Polar({256, 256}, 36 + 178 * t, start + 360.0 * turns * t));
            if (i % 24 == 0) spots.push_back(line.back());
        }
        region = P::Stroke(line, w);
    } else if (kind == "rings") {
        int count = 2 + std::min(cx, 2);
        double R = count == 2 ? 120 : (count == 3 ? 92 : 74);
        for (int i = 0; i < count; ++i) {
            double x = 256 + (i - (count - 1) * 0.5) * R * 1.55;
            double y = 256 + ((i % 2) ? 40.0 : -40.0);
            region = region.Union(Ring({x, y}, R, R - w));
            spots.push_back({x, y + (i % 2 ? 1 : -1) * (R - w * 0.5)});
            spots.push_back({x + ((i == 0) ? -1 : 1) * (R - w * 0.5), y});
        }
    } else if (kind == "branches") {
        std::vector<Vec2> tips;
        Grow({256, 40}, 90, 150, 1 + std::min(cx, 2), w, rng, region, tips);
        spots = tips;
        if (cx >= 2) {
            // A short side shoot off the trunk: a dead end without a target.
            region = region.Union(P::Stroke({{256, 110}, Polar({256, 110}, 90, rng.Chance(0.5) ? 20 : 160)}, w));
        }
    } else if (kind == "maze") {
        int cols = cx >= 2 ? 4 : 3, rows = cols;
        double step = 400.0 / (cols - 1);
        auto centre = [&](int c, int r) { return Vec2{56 + c * step, 56 + r * step}; };
        std::vector<int> seen(cols * rows, 0);
        std::vector<int> stack{rng.Int(0, cols * rows - 1)};
        std::vector<int> degree(cols * rows, 0);
        seen[stack[0]] = 1;
        while (!stack.empty()) {
            int cur = stack.back();
            int c = cur % cols, r = cur / cols;
            std::vector<int> next;
            if (c > 0 && !seen[cur - 1]) next.push_back(cur - 1);
            if (c + 1 < cols && !seen[cur + 1]) next.push_back(cur + 1);
            if (r > 0 && !seen[cur - cols]) next.push_back(cur - cols);
            if (r + 1 < rows && !seen[cur + cols]) next.push_back(cur + cols);
            if (next.empty()) {
                stack.pop_back();
                continue;
            }
            int n = next[static_cast<size_t>(rng.Int(0, static_cast<int>(next.size()) - 1))];
            seen[n] = 1;
            ++degree[cur];
            ++degree[n];
            region = region.Union(P::Stroke({centre(c, r), centre(n % cols, n / cols)}, w));
            stack.push_back(n);
        }
        for (int i = 0; i < cols * rows; ++i) {
            if (degree[i] == 1) spots.push_back(centre(i % cols, i / cols));
        }
    } else if (kind == "comb") {
        int teeth = 3 + cx;
        double y0 = 90;
        region = P::Stroke({{60, y0}, {452, y0}}, w);
        for (int i = 0; i < teeth; ++i) {
            double x = 60 + 392.0 * i / (teeth - 1);
            double top = rng.Range(300, 450);
            region = region.Union(P::Stroke({{x, y0}, {x, top}}, w));
            spots.push_back({x, top});
        }
    } else if (kind == "wave") {
        int waves = 1 + (cx + 1) / 2;
        Path line;
        for (int i = 0; i <= 120; ++i) {
            double t = i / 120.0;
            double y = 60 + 392 * t;
            line.push_back({256 + (196 - w * 0.5) * std::sin(t * std::numbers::pi * (2 * waves + 1)), y});
            if (i % 20 == 0) spots.push_back(line.back());
        }
        region = P::Stroke(line, w);
    } else if (kind == "spokes") {
        int n = 4 + cx;
        double start = rng.Range(0, 360.0 / n);
        Vec2 c{256, 256};
        region = P::Circle(c, w * 0.9);
        for (int i = 0; i < n; ++i) {
            double len = rng.Range(150, 205);
            Vec2 tip = Polar(c, len, start + 360.0 * i / n);
            region = region.Union(P::Stroke({c, tip}, w));
            spots.push_back(tip);
        }
        if (cx >= 2) region = region.Difference(P::Circle(c, w * 0.9 - 36)).Union(P::Circle(c, 8));
    } else {
        return s;
    }
    Bounds before = region.GetBounds();
    region = region.FittedTo(PictureBox());
    Bounds after = region.GetBounds();
    double scale = std::min(after.Width() / std::max(1.0, before.Width()), after.Height() / std::max(1.0, before.Height()));
    // Fitting stretches the corridors; spots follow the same transform.
    for (Vec2& p : spots) p = after.Centre() + (p - before.Centre()) * scale;
    if (params.Mirror) {
        region = region.MirroredX(256);
        for (Vec2& p : spots) p.x = 512 - p.x;
    }
    s.Region = region;
    return s;
}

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
        s.Spots = {{126, 256}, {386, 256}};
    } else {
        s.Subject = "rainbow";
        Path arc;
        for (int i = 0; i <= 36; ++i) arc.push_back(Polar({256, 150}, 170, 180.0 - 5.0 * i));
        s.Region = P::Stroke(arc, 110);
        s.Spots = {Polar({256, 150}, 170, 170), Polar({256, 150}, 170, 90), Polar({256, 150}, 170, 10)};
    }
    return s;
}

}  // namespace levelgen
