/*
 * Draws picture silhouettes by combining simple parts with polygon union, difference and
 * intersection. Each drawing function takes no input and returns a new polygon in a fixed
 * coordinate frame of roughly 0 to 512 on both axes, with y pointing up and x = 256 as the usual
 * axis of symmetry. Draw finds the function for a subject in the name table and runs it, while the
 * two subject lists only supply names that Draw understands. The order of operations matters
 * throughout: a part added after a cut can fill it again, and a cut made last goes through
 * everything added before it.
 */
#include "content/levelgen/SilhouetteShapes.h"

#include <cmath>
#include <map>
#include <numbers>

namespace levelgen {
namespace {

using P = Polygon;

// Makes a polygon from one ring. The rings passed in run in both directions (the house roof is
// counter-clockwise, the boat hull clockwise), so the drawings rely on the winding not changing
// the result.
P Poly(const Path& ring) { return P::FromPaths({ring}); }

// Leaves the band between two concentric circles. The outer radius has to be larger than the inner
// one, or the difference leaves nothing; the key's bow with 104 and 46 gives a band 58 wide.
P Ring(Vec2 c, double outer, double inner) { return P::Circle(c, outer).Difference(P::Circle(c, inner)); }

// Turns an angle in degrees, counter-clockwise from the positive x axis, into a point at distance
// r from c. For c = (256, 320), r = 92 and deg = 90 the result is (256, 412), straight above the
// centre. Angles beyond 360 simply wrap round, which the snail's spiral uses.
Vec2 Polar(Vec2 c, double r, double deg) {
    double a = deg * std::numbers::pi / 180.0;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// --- the silhouettes of the first hundred levels ---

P House() {
    P body = P::Rect(116, 60, 396, 276);
    // The roof starts at y = 262 although the body reaches 276. Neighbouring parts in these
    // drawings overlap by a few units like this, so that their union is one connected region and
    // not two pieces that merely touch. Keep such an overlap when moving a part.
    P roof = Poly({{80, 262}, {432, 262}, {256, 444}});
    P chimney = P::Rect(322, 300, 372, 430);
    P windows = P::Rect(150, 170, 200, 220).Union(P::Rect(312, 170, 362, 220));
    // Reaches down to y = 40, 20 units below the body's foot at 60. The rounded lower corners,
    // radius 20, therefore fall outside the body, and the doorway is open at the bottom at its
    // full width.
    P door = P::RoundedRect(228, 40, 284, 150, 20);
    return body.Union(roof).Union(chimney).Difference(windows).Difference(door);
}

P Fish() {
    P body = P::Ellipse({228, 256}, 160, 100);
    // The third point, at x = 440, lies inside the line between the two tips at x = 470 and makes
    // the notch in the tail. The first point, at x = 350, is well within the body, whose right end
    // is at 228 + 160 = 388.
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
    // The sails begin at x = 268 and x = 246, each 12 units inside the mast, which spans 234 to
    // 280. They hang on the mast alone: their lower edges at 186 and 206 leave open gaps above the
    // hull's top at 160.
    P sail = Poly({{268, 186}, {268, 436}, {444, 186}});
    P jib = Poly({{246, 206}, {246, 396}, {96, 206}});
    return hull.Union(mast).Union(sail).Union(jib);
}

P Key() {
    P bow = Ring({150, 256}, 104, 46);
    // The shaft starts 86 units from the bow's centre, between the ring's radii 46 and 104. It
    // joins the band without reaching into the hole; a start further left than x = 196 would begin
    // to fill it.
    P shaft = P::Rect(236, 228, 446, 286);
    P teeth = P::Rect(340, 164, 386, 240).Union(P::Rect(400, 176, 446, 240));
    return bow.Union(shaft).Union(teeth);
}

P Mushroom() {
    // The intersection keeps only the part of the ellipse above y = 280, a dome with a flat
    // underside. The shallow ellipse added next rounds that underside down to 286 - 34 = 252.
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
    // Six petals at steps of 60 degrees, the first pointing straight up. Their centres are 92
    // apart, the same as their distance from the middle, so with radius 52 neighbours overlap by 2
    // * 52 - 92 = 12. The fourth petal, at 270 degrees, reaches down to y = 176 and so meets the
    // stem, whose top is at 240.
    for (int i = 0; i < 6; ++i) f = f.Union(P::Circle(Polar(c, 92, 90 + 60.0 * i), 52));
    P stem = P::Rect(232, 36, 280, 240);
    P leaf = P::Ellipse({330, 130}, 70, 30, 30).Union(P::Ellipse({182, 100}, 60, 28, -30));
    return f.Union(stem).Union(leaf).Difference(P::Circle(c, 18));
}

P Car() {
    P body = P::RoundedRect(56, 120, 456, 236, 34);
    P cabin = Poly({{126, 230}, {386, 230}, {334, 336}, {178, 336}});
    P wheels = P::Circle({150, 116}, 54).Union(P::Circle({362, 116}, 54));
    // Two separate panes, which leave a post 16 wide between x = 250 and x = 266.
    P windows = Poly({{186, 248}, {250, 248}, {250, 314}, {200, 314}})
                    .Union(Poly({{266, 248}, {330, 248}, {316, 314}, {266, 314}}));
    return body.Union(cabin).Union(wheels).Difference(windows);
}

P Castle() {
    P keep = P::Rect(120, 60, 392, 300);
    P towers = P::Rect(64, 60, 170, 380).Union(P::Rect(342, 60, 448, 380));
    // The battlements start 4 units below the wall tops: 376 against 380 on the towers, and 296
    // against 300 on the keep.
    P merlons = P::Rect(64, 376, 108, 428).Union(P::Rect(126, 376, 170, 428));
    merlons = merlons.Union(P::Rect(342, 376, 386, 428)).Union(P::Rect(404, 376, 448, 428));
    merlons = merlons.Union(P::Rect(196, 296, 240, 346)).Union(P::Rect(272, 296, 316, 346));
    // An arch: the rectangle is 108 wide, exactly the circle's diameter, and carries the arch down
    // past the castle's foot at y = 60, so the gate is open at the bottom.
    P gate = P::Circle({256, 70}, 54).Union(P::Rect(202, 40, 310, 70));
    return keep.Union(towers).Union(merlons).Difference(gate);
}

P Cup() {
    P body = P::RoundedRect(96, 70, 340, 380, 36);
    // The ring is centred on the cup's right edge at x = 340. The solid body covers its left half,
    // hole included, which leaves a D-shaped opening to the right.
    P handle = Ring({340, 236}, 100, 48);
    P steam = P::Stroke({{170, 400}, {150, 440}, {180, 480}}, 36).Union(P::Stroke({{270, 400}, {250, 440}, {280, 480}}, 36));
    return body.Union(handle).Union(steam);
}

P Butterfly() {
    // The right wing mirrors the left one: x becomes 512 - x (160 gives 352) and the tilt changes
    // sign. Other symmetrical drawings follow the same rule, so a change on one side needs its
    // mirrored change on the other.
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
    // The stem's foot at y = 340 is below the point where the two circles cross on the centre
    // line, 230 + sqrt(136 * 136 - 56 * 56), about 354. It is therefore rooted in the fruit and
    // does not float in the dip.
    P stem = P::Stroke({{256, 340}, {262, 400}, {280, 450}}, 40);
    P leaf = P::Ellipse({340, 430}, 64, 28, 25);
    return a.Union(stem).Union(leaf);
}

// --- the silhouettes of the later catalogue ---

P Whale() {
    P body = P::Ellipse({236, 236}, 184, 112);
    P flukes = Poly({{392, 262}, {486, 352}, {452, 256}, {490, 176}});
    // The second stroke starts at the first one's middle point, (196, 392), so the spout forks
    // there.
    P spout = P::Stroke({{200, 340}, {196, 392}, {160, 430}}, 30).Union(P::Stroke({{196, 392}, {236, 428}}, 30));
    P eye = P::Circle({120, 252}, 14);
    P mouth = P::Stroke({{70, 212}, {150, 196}}, 10);
    return body.Union(flukes).Union(spout).Difference(eye).Difference(mouth);
}

P Bird() {
    P body = P::Ellipse({236, 236}, 150, 96, 12);
    P head = P::Circle({366, 322}, 72);
    P beak = Poly({{428, 346}, {496, 318}, {432, 300}});
    P tail = Poly({{110, 220}, {30, 290}, {48, 190}});
    P legs = P::Stroke({{220, 150}, {208, 70}}, 24).Union(P::Stroke({{280, 150}, {292, 70}}, 24));
    P eye = P::Circle({384, 336}, 12);
    P wing = P::Stroke({{150, 260}, {230, 300}, {300, 258}}, 10);
    return body.Union(head).Union(beak).Union(tail).Union(legs).Difference(eye).Difference(wing);
}

P Duck() {
    P body = P::Ellipse({240, 196}, 176, 104);
    P head = P::Circle({356, 336}, 78);
    P neck = P::RoundedRect(300, 220, 400, 320, 30);
    P beak = P::Ellipse({452, 320}, 56, 22);
    P tail = Poly({{80, 216}, {40, 312}, {140, 250}});
    P eye = P::Circle({372, 356}, 13);
    return body.Union(head).Union(neck).Union(beak).Union(tail).Difference(eye);
}

P Turtle() {
    // Cuts the shell flat at y = 200; the wide, shallow ellipse of the base then covers the cut
    // edge and links the shell to the head, whose left side at x = 398 lies inside it.
    P shell = P::Ellipse({256, 240}, 172, 128).Intersection(P::Rect(0, 200, 512, 512));
    P base = P::Ellipse({256, 206}, 184, 36);
    P head = P::Circle({444, 232}, 46);
    P legs = P::Circle({150, 160}, 40).Union(P::Circle({362, 160}, 40));
    P tail = Poly({{84, 214}, {36, 190}, {88, 236}});
    P plates = P::Circle({196, 292}, 20).Union(P::Circle({316, 292}, 20)).Union(P::Circle({256, 334}, 18));
    return shell.Union(base).Union(head).Union(legs).Union(tail).Difference(plates).Difference(P::Circle({456, 246}, 9));
}

P Snail() {
    Vec2 c{306, 290};
    P shell = P::Circle(c, 132);
    Path spiral;
    // 61 points wind outwards: the radius grows from 18 to 108 while the angle advances 10.2
    // degrees a step, 612 degrees or 1.7 turns in all. One full turn adds about 53 to the radius,
    // so a groove 16 wide leaves about 37 of shell between windings. At its outer end the groove
    // reaches 108 + 8 = 116, inside the shell's radius of 132.
    for (int i = 0; i <= 60; ++i) spiral.push_back(Polar(c, 18 + 90.0 * i / 60, 90 + 6.0 * 1.7 * i));
    P foot = P::RoundedRect(50, 120, 470, 186, 32);
    P neck = P::Stroke({{110, 170}, {86, 300}}, 56);
    P horns = P::Stroke({{86, 300}, {52, 390}}, 18).Union(P::Stroke({{96, 300}, {128, 392}}, 18));
    // The spiral is cut from the shell before the foot is added, so the foot stays whole where the
    // two overlap.
    return shell.Difference(P::Stroke(spiral, 16)).Union(foot).Union(neck).Union(horns);
}

P Owl() {
    P body = P::Ellipse({256, 226}, 152, 184);
    P ears = Poly({{128, 350}, {146, 464}, {214, 392}}).Union(Poly({{384, 350}, {366, 464}, {298, 392}}));
    P eyes = P::Circle({196, 300}, 42).Union(P::Circle({316, 300}, 42));
    P beak = Poly({{236, 262}, {276, 262}, {256, 222}});
    P feet = P::Circle({212, 48}, 24).Union(P::Circle({300, 48}, 24));
    // The two lines end at x = 240 and x = 272, so the body stays joined between them down the
    // middle.
    P wing = P::Stroke({{150, 220}, {190, 140}, {240, 100}}, 10).Union(P::Stroke({{362, 220}, {322, 140}, {272, 100}}, 10));
    return body.Union(ears).Union(feet).Difference(eyes).Difference(beak).Difference(wing);
}

P Rabbit() {
    P head = P::Circle({256, 196}, 124);
    P ears = P::Ellipse({200, 384}, 44, 112, 8).Union(P::Ellipse({312, 384}, 44, 112, -8));
    P eyes = P::Circle({212, 214}, 14).Union(P::Circle({300, 214}, 14));
    P nose = Poly({{240, 170}, {272, 170}, {256, 150}});
    // Shares the tilt of the outer ear and is narrower by 28 on either side, which keeps a solid
    // rim round the opening.
    P inner = P::Ellipse({200, 392}, 16, 70, 8).Union(P::Ellipse({312, 392}, 16, 70, -8));
    return head.Union(ears).Difference(eyes).Difference(nose).Difference(inner);
}

P Crown() {
    P band = P::Rect(80, 110, 432, 200);
    P points = Poly({{80, 196}, {80, 384}, {168, 276}, {256, 420}, {344, 276}, {432, 384}, {432, 196}});
    P balls = P::Circle({80, 392}, 26).Union(P::Circle({256, 432}, 28)).Union(P::Circle({432, 392}, 26));
    P jewels = P::Circle({168, 156}, 18).Union(P::Circle({256, 156}, 18)).Union(P::Circle({344, 156}, 18));
    return band.Union(points).Union(balls).Difference(jewels);
}

P Guitar() {
    P lower = P::Circle({256, 150}, 118);
    P upper = P::Circle({256, 294}, 88);
    P waist = P::Rect(196, 180, 316, 270);
    P neck = P::Rect(230, 330, 282, 462);
    P head = P::RoundedRect(214, 446, 298, 500, 14);
    P hole = P::Circle({256, 226}, 34);
    P bridge = P::RoundedRect(206, 98, 306, 116, 6);
    return lower.Union(upper).Union(waist).Union(neck).Union(head).Difference(hole).Difference(bridge);
}

P Teapot() {
    P body = P::Ellipse({236, 206}, 152, 124);
    P lid = P::Ellipse({236, 326}, 84, 28).Union(P::Circle({236, 362}, 24));
    P spout = P::Stroke({{360, 190}, {424, 250}, {470, 330}}, 44);
    // Here the body covers part of the ring's hole. The hole spans x = 52 to 140 and the body's
    // left side is at about 86 at that height, so an opening about 34 wide remains.
    P handle = Ring({96, 226}, 84, 44);
    P foot = P::RoundedRect(140, 74, 332, 104, 12);
    return body.Union(lid).Union(spout).Union(handle).Union(foot);
}

P Kite() {
    P sail = Poly({{256, 476}, {404, 300}, {256, 122}, {108, 300}});
    P tail = P::Stroke({{256, 130}, {214, 84}, {290, 56}, {240, 22}}, 26);
    P bows = Poly({{214, 84}, {176, 108}, {180, 64}}).Union(Poly({{290, 56}, {330, 80}, {326, 34}}));
    // The struts stop short of the edges, so a finger can go round their ends.
    P struts = P::Stroke({{256, 400}, {256, 200}}, 10).Union(P::Stroke({{184, 300}, {328, 300}}, 10));
    // The struts are cut from the sail alone, before the tail is added. Crossing at (256, 300),
    // they form a single plus-shaped hole, with 76 units of sail left beyond the ends of the
    // horizontal one. The bows hang on the tail's two bends, whose coordinates they repeat.
    return sail.Difference(struts).Union(tail).Union(bows);
}

P Balloon() {
    P envelope = P::Circle({256, 322}, 152);
    P taper = Poly({{136, 236}, {376, 236}, {304, 140}, {208, 140}});
    P basket = P::RoundedRect(206, 36, 306, 104, 12);
    // The ropes are the only link between the taper, which ends at y = 140, and the basket, whose
    // top is at 104. They run from 144 to 100 so as to overlap both.
    P ropes = P::Stroke({{216, 144}, {224, 100}}, 18).Union(P::Stroke({{296, 144}, {288, 100}}, 18));
    P stripes = P::Stroke({{200, 460}, {180, 340}, {214, 190}}, 10).Union(P::Stroke({{312, 460}, {332, 340}, {298, 190}}, 10));
    return envelope.Union(taper).Difference(stripes).Union(basket).Union(ropes);
}

P Train() {
    P body = P::Rect(60, 120, 384, 262);
    P cabin = P::Rect(276, 256, 408, 384);
    P roof = P::Rect(262, 376, 422, 400);
    P chimney = P::Rect(108, 256, 164, 350).Union(P::Rect(92, 338, 180, 372));
    P wheels = P::Circle({124, 112}, 52).Union(P::Circle({242, 112}, 52)).Union(P::Circle({346, 112}, 52));
    P catcher = Poly({{60, 120}, {18, 96}, {60, 176}});
    P window = P::RoundedRect(304, 290, 380, 350, 10);
    return body.Union(cabin).Union(roof).Union(chimney).Union(wheels).Union(catcher).Difference(window);
}

P Bell() {
    P dome = P::Ellipse({256, 292}, 124, 156).Intersection(P::Rect(0, 150, 512, 512));
    P flare = Poly({{84, 118}, {428, 118}, {380, 206}, {132, 206}});
    P loop = Ring({256, 448}, 34, 14);
    P clapper = P::Circle({256, 88}, 36);
    P groove = P::Stroke({{146, 210}, {366, 210}}, 10);
    return dome.Union(flare).Difference(groove).Union(loop).Union(clapper);
}

P Candle() {
    P wax = P::RoundedRect(188, 60, 324, 340, 18);
    P drip = P::Ellipse({300, 300}, 22, 60);
    P holder = P::Ellipse({256, 66}, 160, 32);
    P handle = Ring({420, 90}, 44, 20);
    P wick = P::Stroke({{256, 336}, {256, 372}}, 16);
    P flame = P::Ellipse({256, 418}, 42, 70);
    return wax.Union(drip).Union(holder).Union(handle).Union(wick).Union(flame);
}

P Pear() {
    P bottom = P::Circle({256, 174}, 144);
    P top = P::Circle({256, 330}, 88);
    // Fills the waist between the two circles. Its corners lie just inside them, for instance
    // (120, 200) at about 138 from the lower centre against a radius of 144, so no corner shows in
    // the outline.
    P join = Poly({{120, 200}, {392, 200}, {340, 330}, {172, 330}});
    P stem = P::Stroke({{256, 404}, {272, 474}}, 24);
    P leaf = P::Ellipse({330, 446}, 56, 22, 25);
    return bottom.Union(top).Union(join).Union(stem).Union(leaf);
}

P Cherries() {
    P fruit = P::Circle({184, 150}, 104).Union(P::Circle({332, 176}, 100));
    P stems = P::Stroke({{184, 236}, {264, 440}}, 48).Union(P::Stroke({{332, 260}, {264, 440}}, 48));
    P leaf = P::Ellipse({340, 440}, 78, 32, 18);
    P shine = P::Circle({140, 190}, 16).Union(P::Circle({292, 214}, 16));
    return fruit.Union(stems).Union(leaf).Difference(shine);
}

P Leaf() {
    P blade = P::Ellipse({256, 256}, 206, 124, 40);
    // Runs along the blade's long axis, which is tilted by 40 degrees: 40 points to one tip and
    // 220 to the other. The vein ends 150 from the centre and the blade at 206, so the rim stays
    // closed. If the tilt changes, these angles and the stem's must change with it.
    P vein = P::Stroke({Polar({256, 256}, 150, 220), Polar({256, 256}, 150, 40)}, 10);
    // Each side vein starts on the main vein, 40 from the centre, so the cuts merge into one hole.
    // The second is the first turned by 180 degrees.
    P side = P::Stroke({Polar({256, 256}, 40, 40), Polar({256, 256}, 110, 90)}, 8)
                 .Union(P::Stroke({Polar({256, 256}, 40, 220), Polar({256, 256}, 110, 270)}, 8));
    P stem = P::Stroke({Polar({256, 256}, 196, 220), Polar({256, 256}, 260, 220)}, 24);
    return blade.Difference(vein).Difference(side).Union(stem);
}

P Cactus() {
    P trunk = P::RoundedRect(208, 70, 304, 452, 48);
    P left = P::Stroke({{208, 226}, {118, 226}, {118, 340}}, 64);
    P right = P::Stroke({{304, 286}, {396, 286}, {396, 392}}, 64);
    P pot = Poly({{148, 96}, {364, 96}, {338, 26}, {174, 26}});
    return trunk.Union(left).Union(right).Union(pot);
}

P Tent() {
    P cloth = Poly({{36, 60}, {476, 60}, {256, 420}});
    P door = Poly({{212, 60}, {300, 60}, {256, 220}});
    P pole = P::Stroke({{256, 410}, {256, 482}}, 16);
    P flag = Poly({{256, 482}, {334, 460}, {256, 436}});
    P ground = P::RoundedRect(20, 30, 492, 64, 16);
    // The ground is added after the door is cut, so it closes the doorway below y = 64 and ties
    // the two sides of the cloth together.
    return cloth.Difference(door).Union(pole).Union(flag).Union(ground);
}

P Windmill() {
    P tower = Poly({{186, 36}, {326, 36}, {292, 292}, {220, 292}});
    Vec2 hub{256, 310};
    // Starts as an empty polygon and collects the blades in the loop. They stand at 45, 135, 225
    // and 315 degrees, so none lies straight down along the tower.
    P blades;
    for (int i = 0; i < 4; ++i) blades = blades.Union(P::Stroke({hub, Polar(hub, 194, 45 + 90.0 * i)}, 58));
    P door = P::RoundedRect(234, 36, 278, 112, 20);
    // The axle hole is cut last, because the four blades and the hub disc all cover that point.
    return tower.Union(blades).Union(P::Circle(hub, 44)).Difference(door).Difference(P::Circle(hub, 14));
}

P Bus() {
    P body = P::RoundedRect(36, 110, 476, 340, 38);
    // The panes are separated by posts 22 wide (148 to 170, 252 to 274, 356 to 378). The last pane
    // is narrower, 68 against 82, which keeps 30 units of body at both ends of the bus.
    P windows = P::RoundedRect(66, 226, 148, 306, 12).Union(P::RoundedRect(170, 226, 252, 306, 12));
    windows = windows.Union(P::RoundedRect(274, 226, 356, 306, 12)).Union(P::RoundedRect(378, 226, 446, 306, 12));
    P wheels = P::Circle({128, 108}, 50).Union(P::Circle({384, 108}, 50));
    P stripe = P::Stroke({{70, 176}, {442, 176}}, 10);
    return body.Union(wheels).Difference(windows).Difference(stripe);
}

P Helicopter() {
    P cabin = P::Ellipse({226, 222}, 136, 92);
    P tail = P::Stroke({{340, 240}, {470, 276}}, 38);
    P rotorTail = P::Stroke({{470, 216}, {470, 330}}, 24);
    // Bridges the gap between the cabin's top at 222 + 92 = 314 and the rotor's underside at 344.
    P mast = P::Rect(214, 296, 238, 356);
    P rotor = P::RoundedRect(46, 344, 410, 368, 12);
    P skids = P::Stroke({{110, 92}, {344, 92}}, 20).Union(P::Stroke({{166, 92}, {178, 144}}, 16)).Union(P::Stroke({{290, 92}, {278, 144}}, 16));
    P window = P::Ellipse({164, 244}, 46, 36);
    return cabin.Union(tail).Union(rotorTail).Union(mast).Union(rotor).Union(skids).Difference(window);
}

P Penguin() {
    P body = P::Ellipse({256, 236}, 130, 194);
    P flippers = P::Ellipse({128, 236}, 32, 96, -20).Union(P::Ellipse({384, 236}, 32, 96, 20));
    P feet = P::Ellipse({206, 46}, 50, 20).Union(P::Ellipse({306, 46}, 50, 20));
    P eyes = P::Circle({216, 344}, 13).Union(P::Circle({296, 344}, 13));
    P beak = Poly({{236, 316}, {276, 316}, {256, 286}});
    P belly = P::Stroke({{180, 290}, {170, 180}, {210, 90}}, 10).Union(P::Stroke({{332, 290}, {342, 180}, {302, 90}}, 10));
    return body.Union(flippers).Union(feet).Difference(eyes).Difference(beak).Difference(belly);
}

P IceCream() {
    P cone = Poly({{166, 256}, {346, 256}, {256, 26}});
    P scoops = P::Circle({204, 294}, 74).Union(P::Circle({308, 294}, 74)).Union(P::Circle({256, 374}, 84));
    P cherry = P::Circle({256, 470}, 26).Union(P::Stroke({{256, 446}, {256, 462}}, 22));
    P grid = P::Stroke({{196, 200}, {280, 100}}, 8).Union(P::Stroke({{316, 200}, {232, 100}}, 8));
    return cone.Difference(grid).Union(scoops).Union(cherry);
}

P Bottle() {
    P body = P::RoundedRect(168, 36, 344, 300, 42);
    P shoulder = Poly({{168, 280}, {344, 280}, {292, 364}, {220, 364}});
    P neck = P::Rect(220, 352, 292, 448);
    P cap = P::RoundedRect(208, 440, 304, 484, 10);
    P label = P::RoundedRect(198, 120, 314, 220, 14);
    return body.Union(shoulder).Union(neck).Union(cap).Difference(label);
}

P Hourglass() {
    P top = Poly({{118, 446}, {394, 446}, {288, 256}, {224, 256}});
    // The two halves do not overlap; they share the edge from x = 224 to x = 288 at y = 256. Both
    // rings must keep the same waist points, or the glass comes apart or gains a step.
    P bottom = Poly({{118, 66}, {394, 66}, {288, 256}, {224, 256}});
    P frames = P::RoundedRect(84, 440, 428, 484, 14).Union(P::RoundedRect(84, 28, 428, 72, 14));
    P sand = Poly({{196, 380}, {316, 380}, {256, 296}});
    return top.Union(bottom).Union(frames).Difference(sand);
}

P Trophy() {
    // The calls apply from left to right: the ellipse is first cut to the part below y = 350, then
    // the straight-sided rim is added. Adding the rim first would lose everything of it above 350.
    P cup = P::Ellipse({256, 340}, 140, 130).Intersection(P::Rect(0, 0, 512, 350)).Union(P::Rect(116, 340, 396, 420));
    P handles = Ring({112, 322}, 62, 34).Union(Ring({400, 322}, 62, 34));
    P stem = P::Rect(232, 140, 280, 222);
    P base = P::RoundedRect(156, 48, 356, 130, 16).Union(P::Rect(190, 124, 322, 156));
    P star = P::Circle({256, 330}, 26);
    return cup.Union(handles).Union(stem).Union(base).Difference(star);
}

P Elephant() {
    P body = P::Ellipse({290, 226}, 164, 112);
    P head = P::Circle({150, 266}, 94);
    P trunk = P::Stroke({{86, 232}, {64, 150}, {84, 86}}, 46);
    P legs = P::Rect(190, 56, 252, 170).Union(P::Rect(330, 56, 392, 170));
    P tail = P::Stroke({{450, 240}, {482, 186}}, 18);
    P ear = P::Stroke({{200, 330}, {236, 260}, {206, 196}}, 10);
    P eye = P::Circle({122, 300}, 13);
    return body.Union(head).Union(trunk).Union(legs).Union(tail).Difference(ear).Difference(eye);
}

P Submarine() {
    // The corner radius of 71 is half the hull's height of 142, so both ends are full half
    // circles.
    P hull = P::RoundedRect(46, 150, 462, 292, 71);
    P tower = P::RoundedRect(196, 272, 318, 372, 22);
    P periscope = P::Stroke({{290, 364}, {290, 432}, {336, 432}}, 22);
    P propeller = Poly({{458, 222}, {500, 164}, {500, 280}});
    P ports = P::Circle({126, 222}, 20).Union(P::Circle({206, 222}, 20)).Union(P::Circle({286, 222}, 20)).Union(P::Circle({366, 222}, 20));
    return hull.Union(tower).Union(periscope).Union(propeller).Difference(ports);
}

using Drawing = P (*)();

// Maps subject names to functions, so building the map draws nothing. It is a local static, built
// on the first call and shared by later ones. A new silhouette needs an entry here as well as its
// name in one of the subject lists.
const std::map<std::string, Drawing>& Table() {
    static const std::map<std::string, Drawing> table = {
        {"house", House},       {"fish", Fish},         {"tree", Tree},           {"cloud", Cloud},
        {"cat", Cat},           {"boat", Boat},         {"key", Key},             {"mushroom", Mushroom},
        {"rocket", Rocket},     {"snowman", Snowman},   {"flower", Flower},       {"car", Car},
        {"castle", Castle},     {"cup", Cup},           {"butterfly", Butterfly}, {"lighthouse", Lighthouse},
        {"apple", Apple},       {"whale", Whale},       {"bird", Bird},           {"duck", Duck},
        {"turtle", Turtle},     {"snail", Snail},       {"owl", Owl},             {"rabbit", Rabbit},
        {"crown", Crown},       {"guitar", Guitar},     {"teapot", Teapot},       {"kite", Kite},
        {"balloon", Balloon},   {"train", Train},       {"bell", Bell},           {"candle", Candle},
        {"pear", Pear},         {"cherries", Cherries}, {"leaf", Leaf},           {"cactus", Cactus},
        {"tent", Tent},         {"windmill", Windmill}, {"bus", Bus},             {"helicopter", Helicopter},
        {"penguin", Penguin},   {"icecream", IceCream}, {"bottle", Bottle},       {"hourglass", Hourglass},
        {"trophy", Trophy},     {"elephant", Elephant}, {"submarine", Submarine},
    };
    return table;
}

}  // namespace

// Names in an order of their own, separate from the map's sorted order. A name listed here without
// an entry in Table would be drawn as an empty polygon with no error.
const std::vector<std::string>& SilhouetteShapes::FirstSubjects() {
    static const std::vector<std::string> list = {"house",  "fish",    "tree",   "cloud",  "cat",       "boat",
                                                  "key",    "mushroom", "rocket", "snowman", "flower",   "car",
                                                  "castle", "cup",     "butterfly", "lighthouse", "apple"};
    return list;
}

const std::vector<std::string>& SilhouetteShapes::LaterSubjects() {
    static const std::vector<std::string> list = {
        "whale", "bird",   "duck",  "turtle", "snail",   "owl",      "rabbit", "crown",      "guitar",   "teapot",
        "kite",  "balloon", "train", "bell",   "candle",  "pear",     "cherries", "leaf",     "cactus",   "tent",
        "windmill", "bus", "helicopter", "penguin", "icecream", "bottle", "hourglass", "trophy", "elephant", "submarine"};
    return list;
}

// The match is exact and case-sensitive, so "icecream" is found but "IceCream" is not. An unknown
// subject gives an empty polygon, which callers can test for. Nothing is cached: each successful
// call runs the whole drawing again.
Polygon SilhouetteShapes::Draw(const std::string& subject) {
    const auto& table = Table();
    auto it = table.find(subject);
    return it == table.end() ? Polygon{} : it->second();
}

}  // namespace levelgen
