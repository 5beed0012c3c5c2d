/*
 * Turns the validator's measures of a level set into a six-panel figure and a text table. Draw
 * copies the measures into parallel columns, one value per level, and then lays the panels out
 * from top to bottom over a common level axis, mostly as bars with a rolling mean on top. Both
 * outputs number levels by their position in the list, so the list must start at level 1 and have
 * no gaps for the labels to be true. Bar colours and the legend come from one style table.
 */
#include "content/levelgen/DifficultyChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/levelgen/ShapeFamilies.h"
#include "tools/charts/Panel.h"

namespace levelgen {

namespace {

using quarrow::charts::Figure;
using quarrow::charts::Panel;

constexpr const char* kInk = "#3B3355";
constexpr const char* kMuted = "#A59DB8";
constexpr const char* kMean = "#3B3355";

// The picture family a level is drawn from, with corridors that branch told apart from plain ones.
std::string Kind(const LevelIndexEntry& e) {
    // Branching corridors share the family name "corridor" with the plain ones, so only the
    // subject can tell them apart.
    if (e.Family == "corridor") {
        const auto& kinds = ShapeFamilies::BranchingKinds();
        if (std::find(kinds.begin(), kinds.end(), e.Subject) != kinds.end()) return "branching";
    }
    return e.Family;
}

// The kind is the key matched against the result of Kind, while the label is what the legend
// shows; the two differ for "glyph", shown as "letter".
struct KindStyle {
    const char* kind;
    const char* label;
    const char* colour;
};

constexpr KindStyle kKinds[] = {
    {"tutorial", "tutorial", "#A59DB8"},  {"silhouette", "silhouette", "#5B7CFA"}, {"glyph", "letter", "#3CC47C"},
    {"symbol", "symbol", "#FFB23F"},      {"corridor", "corridor", "#F26B6B"},    {"branching", "corridor with branches", "#9B5DE5"},
};

std::string Colour(const LevelIndexEntry& e) {
    const std::string k = Kind(e);
    for (const KindStyle& s : kKinds) {
        if (k == s.kind) return s.colour;
    }
    // A family missing from the table is drawn in the ink colour and has no legend entry.
    return kInk;
}

// Rounds an axis end up to a whole step and never below one step, so an all-zero column still gets
// an axis with height: with step 5, 12.3 becomes 15 and 0 becomes 5.
double Ceil(double v, double step) { return std::max(step, std::ceil(v / step) * step); }

}  // namespace

std::vector<double> DifficultyChart::RollingMean(const std::vector<double>& values, int half) {
    std::vector<double> out(values.size(), 0.0);
    const int n = static_cast<int>(values.size());
    for (int i = 0; i < n; ++i) {
        // The window shrinks at the ends, and the sum is divided by the values really in it, so
        // the ends are not pulled towards zero. With half = 1, {1, 2, 6} gives 1.5, 3 and 4.
        const int a = std::max(0, i - half), b = std::min(n - 1, i + half);
        double sum = 0.0;
        for (int k = a; k <= b; ++k) sum += values[static_cast<size_t>(k)];
        out[static_cast<size_t>(i)] = sum / (b - a + 1);
    }
    return out;
}

Figure DifficultyChart::Draw(const std::vector<Level>& levels) {
    const int n = static_cast<int>(levels.size());
    std::vector<double> difficulty, targets, route, straight, detour, bends, passage;
    std::vector<std::string> colours;
    std::vector<bool> breather;
    for (const Level& l : levels) {
        difficulty.push_back(l.Measures.Difficulty);
        targets.push_back(l.Measures.Targets);
        route.push_back(l.Measures.RouteLength);
        straight.push_back(l.Measures.StraightLength);
        detour.push_back(l.Measures.DetourRatio);
        bends.push_back(l.Measures.Turns);
        passage.push_back(l.Measures.Passage);
        colours.push_back(Colour(l.Entry));
        // Breathers go by the level number in the index entry: 7, 14, 21 and so on.
        breather.push_back(l.Entry.Level > 3 && l.Entry.Level % 7 == 0);
    }
    // The maximum of an empty range must not be dereferenced, hence the fallback for an empty
    // level set.
    auto top = [](const std::vector<double>& v) { return v.empty() ? 1.0 : *std::max_element(v.begin(), v.end()); };

    const double left = 70, width = 1500, panelHeight = 128, gap = 52;
    const int panels = 6;
    const double first = 96;
    // The height follows from the panel count: 96 + 6 * (128 + 52) + 30 = 1206. A further panel
    // needs a higher count here or it falls below the figure's edge.
    Figure f(static_cast<int>(left + width + 30), static_cast<int>(first + panels * (panelHeight + gap) + 30), "#FFF6E9");
    f.Text(left, 34, "Quarrow levels 1 to " + std::to_string(n) + ": what makes each level hard", 22, kInk,
           Figure::Anchor::Start, true);
    f.Text(left, 58,
           "The generator's measures of every level, as the validator finds them in the level files. "
           "Dots mark the designed breathers (every seventh level); the dark line is the mean over 15 levels.",
           13, kInk);
    // Half a level of room on either side lets each bar sit centred on its whole level number.
    const double xMin = 0.5, xMax = n + 0.5;
    const double xStep = n > 200 ? 25 : (n > 60 ? 10 : 5);
    auto blocks = [&](Panel& p) {
        // A thin line after every fiftieth level, between 50 and 51 for the first. The strict
        // comparison leaves it out where the set itself ends.
        for (int b = 50; b < n; b += 50) p.Band(b + 0.5, b + 0.5 + 0.15, kMuted, 0.6);
    };
    double y = first;
    // Hands out the top of the next panel and moves on, so it must be called exactly once per
    // panel. The tops come out as 96, 276, 456 and so on.
    auto next = [&]() {
        const double at = y;
        y += panelHeight + gap;
        return at;
    };

    {
        const double yMax = Ceil(top(difficulty), 5);
        Panel p(f, left, next(), width, panelHeight, xMin, xMax, 0, yMax);
        p.Frame("Difficulty (targets + route length / 300 + 0.35 a bend + up to 2 for tight passages)", xStep, 5);
        blocks(p);
        p.Bars(difficulty, 1, colours);
        p.Dots(difficulty, 1, kInk, 2.2, breather);
        p.Line(RollingMean(difficulty, 7), 1, kMean, 2.0);
        std::vector<std::pair<std::string, std::string>> legend;
        // The legend lists the whole table, including kinds that no level in the set uses.
        for (const KindStyle& s : kKinds) legend.push_back({s.label, s.colour});
        p.Legend(legend);
        p.XLabels(xStep, "");
    }
    {
        // This axis is fixed instead of fitted to the data, so target counts in charts of
        // different sets can be compared by eye.
        Panel p(f, left, next(), width, panelHeight, xMin, xMax, 0, 10);
        p.Frame("Targets", xStep, 3);
        blocks(p);
        p.Bars(targets, 1, colours);
        p.Line(RollingMean(targets, 7), 1, kMean, 2.0);
        p.XLabels(xStep, "");
    }
    {
        // Both measures share one axis, so its end has to cover the larger of the two maxima.
        const double yMax = Ceil(std::max(top(route), top(straight)), 500);
        Panel p(f, left, next(), width, panelHeight, xMin, xMax, 0, yMax);
        p.Frame("Route length against the straight distances between its targets (world units; the picture is 512 wide)",
                xStep, yMax > 2000 ? 1000 : 500);
        blocks(p);
        p.Bars(route, 1, {std::string("#C9BDF0")});
        p.Line(RollingMean(route, 7), 1, "#7A63D6", 2.0);
        p.Line(RollingMean(straight, 7), 1, "#2FA08A", 2.0);
        p.Legend({{"route (bars, mean line)", "#7A63D6"}, {"straight distances (mean)", "#2FA08A"}});
        p.XLabels(xStep, "");
    }
    {
        const double yMax = Ceil(top(detour), 1);
        // The axis starts at 1, the ratio at which the route is no longer than the straight
        // distances.
        Panel p(f, left, next(), width, panelHeight, xMin, xMax, 1, yMax);
        p.Frame("Detour ratio (route length / straight distances)", xStep, yMax > 4 ? 1 : 0.5, 1);
        blocks(p);
        p.Bars(detour, 1, colours);
        p.Line(RollingMean(detour, 7), 1, kMean, 2.0);
        p.XLabels(xStep, "");
    }
    {
        const double yMax = Ceil(top(bends), 5);
        Panel p(f, left, next(), width, panelHeight, xMin, xMax, 0, yMax);
        p.Frame("Bends (corners of the route sharper than 35 degrees)", xStep, yMax > 20 ? 10 : 5);
        blocks(p);
        p.Bars(bends, 1, colours);
        p.Line(RollingMean(bends, 7), 1, kMean, 2.0);
        p.XLabels(xStep, "");
    }
    {
        // The axis ends near the widest passages of most levels; the few open pictures beyond it are cut off.
        std::vector<double> sorted = passage;
        // Sorts a copy, because the bars below still need the passages in level order.
        std::sort(sorted.begin(), sorted.end());
        // Takes the value 95 percent of the way up the sorted list, adds a tenth and rounds up to
        // 50: 130 becomes 143 and then 150. For 200 levels the index is 190, and for a single
        // level 0, so it stays inside the list.
        const double yMax = Ceil(sorted.empty() ? 50.0 : sorted[sorted.size() * 95 / 100] * 1.1, 50);
        Panel p(f, left, next(), width, panelHeight, xMin, xMax, 0, yMax);
        p.Frame("Narrowest passage: the picture's width straight across the route where it is least (world units; lower is harder)",
                xStep, 50);
        blocks(p);
        p.Bars(passage, 1, colours);
        p.Line(RollingMean(passage, 7), 1, kMean, 2.0);
        p.Rule(2 * LevelMetrics::FingerTolerance, "#F26B6B", "twice the finger tolerance");
        p.XLabels(xStep, "level");
    }
    return f;
}

std::string DifficultyChart::BlockSummary(const std::vector<Level>& levels) {
    std::string out = "levels     difficulty  targets  detour  bends  passage (median)\n";
    for (size_t from = 0; from < levels.size(); from += 50) {
        // The last block may be short. It holds at least one level, so the means below never
        // divide by zero; an empty set yields just the heading.
        const size_t to = std::min(levels.size(), from + 50);
        double d = 0, t = 0, r = 0, b = 0;
        std::vector<double> p;
        for (size_t i = from; i < to; ++i) {
            d += levels[i].Measures.Difficulty;
            t += levels[i].Measures.Targets;
            // Here r sums the detour ratio, not the route length.
            r += levels[i].Measures.DetourRatio;
            b += levels[i].Measures.Turns;
            p.push_back(levels[i].Measures.Passage);
        }
        const double k = static_cast<double>(to - from);
        std::sort(p.begin(), p.end());
        // A row takes 55 characters while its values fit their columns, and snprintf cuts off
        // anything beyond the buffer.
        char line[160];
        // For an even count the median is the upper of the two middle values: a full block of
        // fifty uses its 26th smallest passage. This relies on the sort above.
        std::snprintf(line, sizeof line, "%4zu-%-4zu  %10.1f  %7.1f  %6.2f  %5.1f  %7.1f\n", from + 1, to, d / k, t / k, r / k,
                      b / k, p[p.size() / 2]);
        out += line;
    }
    return out;
}

}  // namespace levelgen
