/*
 * Judges levels by their geometry and names and measures how hard they play. Check takes one
 * level: it builds the allowed region, tests the targets against it, joins the hint points in id
 * order into a route, tests that route and derives the figures from it. A fault adds a line and
 * the checks go on, so steps that need a region or a route look first whether there is one.
 * CheckSet and CheckDistinct compare levels with each other and use no state of the validator.
 */
#include "content/levelgen/LevelValidator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "content/levelgen/LevelPrint.h"
#include "content/levelgen/Polygon.h"
#include "content/levelgen/TargetNameRule.h"

namespace levelgen {
namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on a literal + temporary chain here.
std::string Where(Vec2 p) {
    std::string s = "(";
    s += Num(p.x);
    s += ", ";
    s += Num(p.y);
    s += ")";
    return s;
}

}  // namespace

bool LevelValidator::SafeSceneName(const std::string& name) {
    // all_of is true for an empty range, so the empty name has to be refused first.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::vector<std::string> LevelValidator::CheckSet(const std::vector<std::string>& sceneNames) {
    std::vector<std::string> faults;
    // Bundles are opened by the lower-cased name, so names that differ only in case would clash.
    std::map<std::string, std::string> seen;
    for (const std::string& name : sceneNames) {
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // emplace leaves an existing entry alone, so later clashes are reported against the first
        // name: Cat, cat and CAT give two lines, both ending in "also as Cat".
        auto [it, fresh] = seen.emplace(key, name);
        if (!fresh) faults.push_back("scene name " + name + " is used twice (also as " + it->second + ")");
    }
    return faults;
}

std::vector<std::string> LevelValidator::CheckDistinct(const std::vector<LevelData>& levels, const std::vector<int>& numbers,
                                                       std::vector<std::string>* notes) {
    std::vector<LevelPrint> prints;
    prints.reserve(levels.size());
    // Prints are made once per level, because the loops below use each of them in many pairs.
    for (const LevelData& l : levels) prints.push_back(LevelPrint::Of(l));
    std::vector<std::string> faults;
    for (size_t i = 0; i < prints.size(); ++i) {
        for (size_t j = i + 1; j < prints.size(); ++j) {
            if (!prints[i].Alike(prints[j])) continue;
            // The pair is already known to be alike. If it misses either limit when compared
            // directly, it is described as mirrored, and the figures in the line are then taken
            // from the mirrored comparison too.
            const bool mirrored = !(prints[i].TargetDistance(prints[j]) <= LevelPrint::SameTargets &&
                                    prints[i].ShapeOverlap(prints[j]) >= LevelPrint::SameShape);
            std::string line = "levels " + levels[i].SceneName + " and " + levels[j].SceneName + " look alike" +
                               (mirrored ? " (one mirrored)" : "") + ": shapes overlap " +
                               Num(100.0 * prints[i].ShapeOverlap(prints[j], mirrored)) + "%, targets within " +
                               Num(prints[i].TargetDistance(prints[j], mirrored));
            // A level without an entry in numbers does not count as fixed, so its pair becomes a
            // fault rather than a note.
            const bool fixed = i < numbers.size() && j < numbers.size() && numbers[i] <= LevelMetrics::FixedLevels &&
                               numbers[j] <= LevelMetrics::FixedLevels;
            if (!fixed) {
                faults.push_back(std::move(line));
            } else if (notes) {
                notes->push_back(line + " (both among the first " + std::to_string(LevelMetrics::FixedLevels) +
                                 ", which stay as shipped)");
            }
        }
    }
    return faults;
}

LevelReport LevelValidator::Check(const LevelData& level) const {
    LevelReport r;
    r.SceneName = level.SceneName;
    auto fault = [&](std::string s) { r.Faults.push_back(std::move(s)); };

    if (!SafeSceneName(level.SceneName)) fault("scene name \"" + level.SceneName + "\" is not a safe file name");
    if (level.SceneWidth <= 0 || level.SceneHeight <= 0) fault("scene size must be positive");
    if (level.MainColliderCount != 1) {
        fault("needs exactly one allowed region (MainCollider), found " + std::to_string(level.MainColliderCount));
    }
    // An empty region is reported once here; the later steps skip their region tests then, so they
    // do not repeat the same cause for each target and hint point.
    Polygon region = Polygon::FromPaths(level.Region);
    if (region.Empty()) fault("the allowed region has no area");

    r.Targets = static_cast<int>(level.Targets.size());
    r.Hints = static_cast<int>(level.Hints.size());
    if (r.Targets < 1 || r.Targets > LevelMetrics::MaxTargets) {
        fault("has " + std::to_string(r.Targets) + " targets, needs 1 to " + std::to_string(LevelMetrics::MaxTargets));
    }

    std::map<int, std::string> numbers;
    for (const TargetSpot& t : level.Targets) {
        std::optional<int> n = TargetNameRule::Parse(t.Name);
        if (!n) {
            fault("target name \"" + t.Name + "\" does not yield a target number");
        } else if (!numbers.emplace(*n, t.Name).second) {
            // The failed emplace kept the earlier target, so numbers[*n] still names the first
            // holder of the number.
            fault("targets " + numbers[*n] + " and " + t.Name + " share the number " + std::to_string(*n));
        }
        if (t.Radius <= 0.0) {
            // DistanceToBoundary has no sign, so Contains must decide the side. The whole circle
            // has to fit: with radius 20, a centre 15 from the edge fails and one exactly 20 away
            // passes.
            fault("target " + t.Name + " has no radius");
        } else if (!region.Empty() && (!region.Contains(t.Centre) || region.DistanceToBoundary(t.Centre) < t.Radius)) {
            fault("target " + t.Name + " at " + Where(t.Centre) + " is not inside the allowed region");
        }
    }
    for (size_t i = 0; i < level.Targets.size(); ++i) {
        for (size_t j = i + 1; j < level.Targets.size(); ++j) {
            const TargetSpot& a = level.Targets[i];
            const TargetSpot& b = level.Targets[j];
            // Circles that just touch are allowed: radii 20 and 25 pass at 45 apart and overlap at
            // 44.9.
            if ((a.Centre - b.Centre).Length() < a.Radius + b.Radius) fault("targets " + a.Name + " and " + b.Name + " overlap");
        }
    }

    std::vector<HintSpot> hints = level.Hints;
    // The route follows the ids, not the order in the level. Sorting also puts equal ids side by
    // side, which the duplicate test below relies on.
    std::stable_sort(hints.begin(), hints.end(), [](const HintSpot& a, const HintSpot& b) { return a.Id < b.Id; });
    for (size_t i = 0; i < hints.size(); ++i) {
        if (hints[i].Id < 0) fault("hint point id " + std::to_string(hints[i].Id) + " is negative");
        if (i > 0 && hints[i].Id == hints[i - 1].Id) fault("hint point id " + std::to_string(hints[i].Id) + " is used twice");
    }
    if (level.Tutorial && hints.empty()) fault("tutorial level without hint points");
    if (!level.Tutorial && hints.empty() && r.Targets > 0) fault("no hint points: the hint cannot show the route");

    // Built from the sorted hints, so route[i] belongs to hints[i] and messages can take the id by
    // the same index.
    Path route;
    for (const HintSpot& h : hints) route.push_back(h.Position);
    if (!route.empty() && !region.Empty()) {
        // Shrinking turns the tolerance into a plain inside test. Passages narrower than twice the
        // tolerance close up: with a tolerance of 10, a corridor 18 wide disappears and a route
        // through it is reported.
        Polygon walk = region.Offset(-mTolerance);
        for (size_t i = 0; i < route.size(); ++i) {
            if (!walk.Contains(route[i])) {
                fault("hint point " + std::to_string(hints[i].Id) + " at " + Where(route[i]) +
                      " is closer than the finger tolerance to the region's edge or outside it");
            } else if (i > 0 && walk.Contains(route[i - 1]) && !walk.SegmentInside(route[i - 1], route[i])) {
                fault("hint route leaves the region shrunk by the finger tolerance between hint points " +
                      std::to_string(hints[i - 1].Id) + " and " + std::to_string(hints[i].Id));
            }
        }
        for (const TargetSpot& t : level.Targets) {
            if (DistanceToPolyline(t.Centre, route) > t.Radius) fault("hint route does not pass over target " + t.Name);
        }
    }

    // Difficulty figures.
    r.RouteLength = PolylineLength(route);
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        Vec2 a = route[i] - route[i - 1], b = route[i + 1] - route[i];
        // Coinciding points have no direction and would divide by zero.
        if (a.Length() < 1e-6 || b.Length() < 1e-6) continue;
        double cosTurn = a.Dot(b) / (a.Length() * b.Length());
        // Rounding can push the cosine slightly past 1, where acos gives NaN; hence the clamp. The
        // angle is the change of heading: 0 straight on, 90 degrees at a square corner.
        if (std::acos(std::clamp(cosTurn, -1.0, 1.0)) > 35.0 * std::numbers::pi / 180.0) ++r.Turns;
    }
    r.Clearance = route.empty() || region.Empty() ? 0.0 : INFINITY;
    if (!route.empty() && !region.Empty()) {
        for (size_t i = 0; i < route.size(); ++i) {
            r.Clearance = std::min(r.Clearance, region.DistanceToBoundary(route[i]));
            if (i + 1 < route.size()) r.Clearance = std::min(r.Clearance, region.DistanceToBoundary((route[i] + route[i + 1]) * 0.5));
        }
    }
    // The narrowest passage: the region's width straight across the route, at every hint point (across the
    // segment that leaves it, or the one that reaches the last) and every segment's middle.
    r.Passage = route.empty() || region.Empty() ? 0.0 : INFINITY;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        Vec2 along = route[i + 1] - route[i];
        if (along.Length() < 1e-6) continue;
        // A quarter turn of the segment: (30, 40) becomes (-40, 30). It needs no unit length,
        // since RayToBoundary normalises it. Adding both rays gives the full width even off
        // centre: 10 to one side and 25 to the other make 35, where the clearance would be 10.
        Vec2 across{-along.y, along.x};
        for (Vec2 p : {route[i], (route[i] + route[i + 1]) * 0.5, route[i + 1]}) {
            r.Passage = std::min(r.Passage, region.RayToBoundary(p, across) + region.RayToBoundary(p, across * -1.0));
        }
    }
    // Still infinite when no segment had a length or no ray met an edge. A lone hint point then
    // counts twice its clearance, so 22 gives 44.
    if (!std::isfinite(r.Passage)) r.Passage = route.size() == 1 && !region.Empty() ? 2.0 * r.Clearance : 0.0;
    // The targets in the order the route passes them: by the distance along the route to each one's nearest point.
    std::vector<std::pair<double, Vec2>> passed;
    for (const TargetSpot& t : level.Targets) {
        double along = 0.0, best = INFINITY, bestAlong = 0.0;
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            Vec2 a = route[i], b = route[i + 1];
            double len = (b - a).Length();
            double d = DistanceToSegment(t.Centre, a, b);
            // The strict comparison keeps the earliest place when the route comes equally near to
            // a target twice.
            if (d < best) {
                best = d;
                double u = len > 0.0 ? std::clamp((t.Centre - a).Dot(b - a) / (len * len), 0.0, 1.0) : 0.0;
                // Distance along the route, not an index: after a first segment of 100, a quarter
                // of the way into one of 80 gives 120.
                bestAlong = along + u * len;
            }
            along += len;
        }
        passed.push_back({bestAlong, t.Centre});
    }
    std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < passed.size(); ++i) r.StraightLength += (passed[i].second - passed[i - 1].second).Length();
    // The route may pass a target off its centre and so be shorter than the straight sum, hence
    // the floor of 1. With fewer than two targets the sum is 0 and the ratio stays 1.
    r.DetourRatio = r.StraightLength > 1e-6 ? std::max(1.0, r.RouteLength / r.StraightLength) : 1.0;
    // Runs from 0 at a clearance of 40 or more to 1 at 20 or less. Three targets, a route of 600,
    // four turns and a clearance of 30 give 3 + 2 + 1.4 + 1 = 7.4.
    double tight = std::clamp((40.0 - r.Clearance) / 20.0, 0.0, 1.0);
    r.Difficulty = std::round((r.Targets + r.RouteLength / 300.0 + 0.35 * r.Turns + 2.0 * tight) * 10.0) / 10.0;
    return r;
}

}  // namespace levelgen
