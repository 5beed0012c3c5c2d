/*
 * Builds corridor shapes by welding thick strokes and circles into one polygon, while collecting
 * end points where targets may be placed. Build picks the builder by kind name and hands it the
 * width, the complexity, the shared random generator and the caller's spot list, which is appended
 * to and never cleared. Each piece starts on or inside one already laid, so the union stays
 * connected. The sequence of random draws is part of the result: adding, dropping or moving a draw
 * changes the rest of the shape for the same generator state.
 */
#include "content/levelgen/BranchingCorridors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace levelgen {
namespace {

using P = Polygon;

// Degrees run counterclockwise from the positive x axis. With y up, 90 points to the top of the
// picture: from {256, 150} with r = 100 it gives {256, 250}.
Vec2 Polar(Vec2 c, double r, double deg) {
    double a = deg * std::numbers::pi / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// A trunk that splits into three, each branch splitting in two again when the level asks for more.
P Fork(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    Vec2 root{256, 40};
    Vec2 top{256, 40 + rng.Range(110, 150)};
    P region = P::Stroke({root, top}, w);
    double spread = rng.Range(45, 60);
    for (int i = -1; i <= 1; ++i) {
        // Angles below 90 lean right, so i = -1 is the right-hand branch. A spread of 50 without
        // jitter gives 40, 90 and 140 degrees.
        double angle = 90 + i * spread + rng.Range(-8, 8);
        Vec2 tip = Polar(top, rng.Range(115, 145), angle);
        region = region.Union(P::Stroke({top, tip}, w));
        // Only the two outer branches split; the middle one stays single. A tip that splits
        // becomes a junction, so its twigs are recorded in its place. Together with the stub and
        // the root this makes 5 spots below complexity 3 and 7 from there on.
        if (cx >= 3 && i != 0) {
            for (int side : {-1, 1}) {
                Vec2 twig = Polar(tip, rng.Range(70, 95), angle + side * rng.Range(30, 40));
                region = region.Union(P::Stroke({tip, twig}, w));
                spots.push_back(twig);
            }
        } else {
            spots.push_back(tip);
        }
    }
    // A short stub off the trunk: a dead end that may hold a target or lead nowhere.
    Vec2 at{256, (root.y + top.y) * 0.5};
    Vec2 stub = Polar(at, rng.Range(70, 95), rng.Chance(0.5) ? 0 : 180);
    region = region.Union(P::Stroke({at, stub}, w));
    spots.push_back(stub);
    spots.push_back(root);
    return region;
}

// Two beams rising from a base, each with tines pointing inwards and up.
P Antlers(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    P region = P::Circle({256, 70}, w * 0.9);
    for (int side : {-1, 1}) {
        Path beam = {{256, 70}};
        double x = 256, y = 70;
        // Each beam takes three steps outwards and up, so it ends 120 to 180 to the side of the
        // base and at a height of 400 to 460.
        for (int k = 0; k < 3; ++k) {
            x += side * rng.Range(40, 60);
            y += rng.Range(110, 130);
            beam.push_back({x, y});
        }
        region = region.Union(P::Stroke(beam, w));
        spots.push_back(beam.back());
        // The integer division makes this 1 tine for complexity 1, 2 for 2 and 3, and 3 from 4 on.
        // A beam has four points and tines start at beam[1], so three is also the most the loop's
        // bound lets through; the third grows from the beam's end.
        int tines = 1 + std::min(cx, 3) / 2 + (cx >= 4 ? 1 : 0);
        for (int t = 0; t < tines && t + 1 < static_cast<int>(beam.size()); ++t) {
            Vec2 from = beam[static_cast<size_t>(t + 1)];
            // The left beam's tines point right and up, the right beam's left and up, so both sets
            // lean into the space between the beams.
            Vec2 tip = Polar(from, rng.Range(75, 105), side < 0 ? rng.Range(30, 60) : rng.Range(120, 150));
            region = region.Union(P::Stroke({from, tip}, w));
            spots.push_back(tip);
        }
        // An outward brow tine near the base.
        Vec2 brow = Polar(beam[1], rng.Range(60, 80), side < 0 ? rng.Range(160, 190) : rng.Range(-10, 20));
        region = region.Union(P::Stroke({beam[1], brow}, w));
        spots.push_back(brow);
    }
    return region;
}

// Two rails joined by rungs, with spurs sticking out from some rung ends.
P Ladder(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    const double left = 150, right = 362;
    double leftTop = rng.Range(400, 460), rightTop = rng.Range(400, 460);
    double leftBottom = rng.Range(50, 90), rightBottom = rng.Range(50, 90);
    P region = P::Stroke({{left, leftBottom}, {left, leftTop}}, w).Union(P::Stroke({{right, rightBottom}, {right, rightTop}}, w));
    spots.insert(spots.end(), {{left, leftTop}, {right, rightTop}, {left, leftBottom}, {right, rightBottom}});
    // Two rungs at complexity 1, three from 2 on. Rungs close loops instead of making dead ends,
    // so they add no spots.
    int rungs = 2 + std::min(cx, 3) / 2;
    for (int r = 0; r < rungs; ++r) {
        // Each rung sits in the middle of its equal share of the 300 units: three rungs give 170,
        // 270 and 370 before the jitter. With it they stay between 150 and 390, inside the
        // shortest possible rail (90 to 400), so both ends meet a rail.
        double y = 120 + (300.0 * (r + 0.5) / rungs) + rng.Range(-20, 20);
        region = region.Union(P::Stroke({{left, y}, {right, y}}, w));
    }
    int spurs = 1 + cx;
    for (int s = 0; s < spurs; ++s) {
        bool onLeft = s % 2 == 0;
        // Spur heights are spread by their own count and not tied to the rungs, so a spur can
        // leave its rail between two of them. Complexity 1 gives two spurs, at 190 on the left and
        // 350 on the right before jitter.
        double y = 110 + 320.0 * (s + 0.5) / spurs + rng.Range(-15, 15);
        Vec2 from{onLeft ? left : right, y};
        Vec2 tip{onLeft ? left - rng.Range(80, 100) : right + rng.Range(80, 100), y + rng.Range(-30, 30)};
        region = region.Union(P::Stroke({from, tip}, w));
        spots.push_back(tip);
    }
    return region;
}

// A meandering river from bottom to top with tributaries joining from both sides.
P River(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    double amp = rng.Range(50, 80), phase = rng.Range(0, 2 * std::numbers::pi);
    Path trunk;
    for (int i = 0; i <= 60; ++i) {
        double t = i / 60.0;
        // The phase advances by 1.3 pi from bottom to top, about two thirds of a full wave, so the
        // river bends once or twice whatever phase it starts at.
        trunk.push_back({256 + amp * std::sin(phase + t * 1.3 * std::numbers::pi), 50 + 400 * t});
    }
    P region = P::Stroke(trunk, w);
    spots.push_back(trunk.front());
    spots.push_back(trunk.back());
    int branches = 3 + std::min(cx, 2);
    for (int b = 0; b < branches; ++b) {
        // Tributaries are spread over trunk points 8 to 52, clear of both river ends: four of them
        // start at 8, 22, 37 and 52. The clamp on the next line keeps trunk[at + 1] valid if these
        // numbers are changed.
        size_t at = static_cast<size_t>(8 + (44.0 * b) / std::max(1, branches - 1));
        at = std::min(at, trunk.size() - 2);
        Vec2 from = trunk[at];
        // Tributaries leave the river at a wide angle to its course, alternately on either bank.
        Vec2 along = trunk[at + 1] - trunk[at];
        double course = std::atan2(along.y, along.x) * 180.0 / std::numbers::pi;
        bool toLeft = b % 2 == 0;
        // The trunk is listed from bottom to top, so adding to the course turns to the left bank
        // and subtracting to the right.
        double angle = course + (toLeft ? 1 : -1) * rng.Range(55, 75);
        Vec2 tip = Polar(from, rng.Range(85, 120), angle);
        region = region.Union(P::Stroke({from, tip}, w));
        // The twig bends 50 degrees back towards the river's course. The tributary's own tip stays
        // a spot as well, although it is now a junction.
        if (cx >= 4 && b % 2 == 1) {
            Vec2 twig = Polar(tip, rng.Range(60, 80), angle + (toLeft ? -50 : 50));
            region = region.Union(P::Stroke({tip, twig}, w));
            spots.push_back(twig);
        }
        spots.push_back(tip);
    }
    return region;
}

// Wires on a grid, grown as a tree from the middle, with round pads at the loose ends.
P Circuit(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    const int n = 5;
    const double step = 392.0 / (n - 1);
    auto centre = [&](int c, int r) { return Vec2{60 + c * step, 60 + r * step}; };
    std::vector<int> degree(n * n, 0), in(n * n, 0);
    std::vector<int> members{n * n / 2};
    in[static_cast<size_t>(members[0])] = 1;
    P region;
    const int wanted = std::min(n * n, 9 + 2 * cx);
    // The guard counts rejected tries too, so growth ends after 400 draws even if the wanted size
    // (15 cells at complexity 3) has not been reached.
    for (int guard = 0; static_cast<int>(members.size()) < wanted && guard < 400; ++guard) {
        int cur = members[static_cast<size_t>(rng.Int(0, static_cast<int>(members.size()) - 1))];
        int c = cur % n, r = cur / n;
        int dir = rng.Int(0, 3);
        int nc = c + (dir == 0) - (dir == 1), nr = r + (dir == 2) - (dir == 3);
        if (nc < 0 || nc >= n || nr < 0 || nr >= n) continue;
        int next = nr * n + nc;
        // Refusing cells already taken means each new cell gets exactly one wire to the tree, so
        // no loop can form. The degree limit keeps a junction to three wires.
        if (in[static_cast<size_t>(next)] || degree[static_cast<size_t>(cur)] >= 3) continue;
        in[static_cast<size_t>(next)] = 1;
        ++degree[static_cast<size_t>(cur)];
        ++degree[static_cast<size_t>(next)];
        members.push_back(next);
        region = region.Union(P::Stroke({centre(c, r), centre(nc, nr)}, w));
    }
    for (int m : members) {
        // Degree 1 marks a loose end. This has to wait until growth is over, because a cell that
        // is an end now may be extended by a later step.
        if (degree[static_cast<size_t>(m)] == 1) {
            Vec2 p = centre(m % n, m / n);
            region = region.Union(P::Circle(p, w * 0.72));
            spots.push_back(p);
        }
    }
    return region;
}

// A ring road with spokes running out of it; the longer spokes fork at their ends.
P Hub(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    Vec2 c{256, 256};
    const double radius = 86;
    Path ring;
    // The 48 points end at 352.5 degrees, one step short of repeating the first.
    for (int i = 0; i < 48; ++i) ring.push_back(Polar(c, radius, 7.5 * i));
    P region = P::Stroke(ring, w, true);
    int spokes = 3 + std::min(cx, 3);
    double start = rng.Range(0, 360.0 / spokes);
    for (int s = 0; s < spokes; ++s) {
        // Six spokes are 60 degrees apart and each may shift by 10, so neighbours keep at least 40
        // degrees between them.
        double angle = start + 360.0 * s / spokes + rng.Range(-10, 10);
        Vec2 from = Polar(c, radius, angle);
        Vec2 tip = Polar(c, radius + rng.Range(100, 140), angle);
        region = region.Union(P::Stroke({from, tip}, w));
        // Every second spoke forks, whatever its length. With six spokes, three fork and three
        // stay plain, which gives nine spots.
        if (cx >= 3 && s % 2 == 0) {
            for (int side : {-1, 1}) {
                Vec2 twig = Polar(tip, rng.Range(55, 70), angle + side * 45);
                region = region.Union(P::Stroke({tip, twig}, w));
                spots.push_back(twig);
            }
        } else {
            spots.push_back(tip);
        }
    }
    return region;
}

// A round head with arms that curl a little at their ends.
P Octopus(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    Vec2 head{256 + rng.Range(-30, 30), 340 + rng.Range(-20, 20)};
    // The head grows with the corridor width once that passes 62.5, so it stays larger than the
    // arms it carries.
    const double headRadius = std::max(75.0, w * 1.2);
    P region = P::Circle(head, headRadius);
    int arms = 4 + rng.Int(0, cx >= 3 ? 2 : 1);
    const double start = rng.Range(180, 200), span = rng.Range(150, 175);
    for (int a = 0; a < arms; ++a) {
        // There are at least four arms, so the divisor is never zero. The first arm lies near the
        // start angle and the last near start + span, which fans them over the lower side of the
        // head.
        double angle = start + span * a / (arms - 1) + rng.Range(-6, 6);
        double curl = (a < arms / 2 ? -1 : 1) * rng.Range(20, 35);
        double length = rng.Range(170, 210);
        Path arm;
        for (int i = 0; i <= 16; ++i) {
            double t = i / 16.0;
            // Arms begin at 0.6 of the head's radius, inside the head, so the union joins them
            // without a gap. Squaring t keeps the root nearly straight: a curl of 32 degrees has
            // turned only 8 halfway along.
            arm.push_back(Polar(head, headRadius * 0.6 + length * t, angle + curl * t * t));
        }
        region = region.Union(P::Stroke(arm, w));
        spots.push_back(arm.back());
    }
    return region;
}

// Two streets crossing, with blind alleys off each arm.
P Crossroads(double w, int cx, Rng& rng, std::vector<Vec2>& spots) {
    Vec2 c{256 + rng.Range(-30, 30), 256 + rng.Range(-30, 30)};
    P region = P::Stroke({{50, c.y}, {462, c.y}}, w).Union(P::Stroke({{c.x, 50}, {c.x, 462}}, w));
    spots.insert(spots.end(), {{50, c.y}, {462, c.y}, {c.x, 50}, {c.x, 462}});
    int alleys = 2 + cx;
    for (int a = 0; a < alleys; ++a) {
        // Arms are served in turn, so from the fifth alley on (complexity 3) an arm gets a second
        // one.
        int arm = a % 4;
        // The centre is at most 30 off the middle, so the shortest arm measures 226 - 50 = 176. An
        // alley at 150 or less therefore starts on the street.
        double along = rng.Range(90, 150);
        double side = rng.Chance(0.5) ? 1 : -1;
        double len = rng.Range(70, 100);
        // Arms 0 and 1 run left and right (alleys go up or down), arms 2 and 3 up and down.
        const bool across = arm < 2;
        const double sign = arm % 2 == 0 ? 1 : -1;
        Vec2 from = across ? Vec2{c.x + sign * along, c.y} : Vec2{c.x, c.y + sign * along};
        Vec2 tip = across ? Vec2{from.x, from.y + side * len} : Vec2{from.x + side * len, from.y};
        region = region.Union(P::Stroke({from, tip}, w));
        spots.push_back(tip);
    }
    return region;
}

}  // namespace

const std::vector<std::string>& BranchingCorridors::Kinds() {
    // Each name needs its own branch in Build. A name listed only here would pass IsKind and yet
    // build the empty region.
    static const std::vector<std::string> list = {"fork", "antlers", "ladder", "river", "circuit", "hub", "octopus", "crossroads"};
    return list;
}

bool BranchingCorridors::IsKind(const std::string& kind) {
    const auto& k = Kinds();
    return std::find(k.begin(), k.end(), kind) != k.end();
}

Polygon BranchingCorridors::Build(const std::string& kind, const ShapeParams& params, Rng& rng, std::vector<Vec2>& spots) {
    const double w = params.Width;
    const int cx = params.Complexity;
    if (kind == "fork") return Fork(w, cx, rng, spots);
    if (kind == "antlers") return Antlers(w, cx, rng, spots);
    if (kind == "ladder") return Ladder(w, cx, rng, spots);
    if (kind == "river") return River(w, cx, rng, spots);
    if (kind == "circuit") return Circuit(w, cx, rng, spots);
    if (kind == "hub") return Hub(w, cx, rng, spots);
    if (kind == "octopus") return Octopus(w, cx, rng, spots);
    if (kind == "crossroads") return Crossroads(w, cx, rng, spots);
    // An unknown kind leaves both the spot list and the generator untouched.
    return {};
}

}  // namespace levelgen
