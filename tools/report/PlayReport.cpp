/*
 * Builds the play report as one HTML string with the charts as inline SVG, from figures that are
 * already computed. Html writes the page from top to bottom: summary and reading warnings, levels
 * that stand out, charts, full table. For each chart it calls Chart with a small function that
 * picks the value to plot. A level stands out when its Reasons are not empty, and this one test
 * drives the first table, the red bars and the row colour. The levels must come in ascending
 * order, because Chart takes its range from the first and last entry.
 */
#include "tools/report/PlayReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/charts/Figure.h"
#include "tools/charts/Panel.h"
#include "tools/report/PlayStats.h"

namespace quarrow::report {

namespace {

using charts::Figure;
using charts::Panel;

// Two of these colours also appear as literals in the style block of Html, kInk for the body text
// and kError for warnings, so a change of palette has to touch both places.
constexpr const char* kPrimary = "#5B7CFA";
constexpr const char* kError = "#F26B6B";
constexpr const char* kAccent = "#FFB23F";
constexpr const char* kSuccess = "#3CC47C";
constexpr const char* kInk = "#3B3355";

// Rounds to the given number of decimals: 2.46 with one decimal gives 2.5. snprintf cuts text that
// would not fit the buffer.
std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Picks the smallest listed step that divides the span into at most 8 parts. For 37, steps 1 and 2
// give 37 and 18.5 parts, while 5 gives 7.4 and is taken. Spans above 8000 get 2000, whatever
// number of parts that makes.
double Step(double span) {
    for (double s : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0, 1000.0}) {
        if (span / s <= 8) return s;
    }
    return 2000.0;
}

// One chart over the levels: a value a level as bars (the levels that stand out in the error colour), or the
// players left as a line.
std::string Chart(const std::vector<LevelStats>& levels, const std::string& title, double (*value)(const LevelStats&),
                  const std::string& colour, bool line, int decimals) {
    // Needs at least one level, since front and back of an empty vector are undefined; Html
    // returns before the charts when there is none.
    const int first = levels.front().Level, last = levels.back().Level;
    // One slot for each level number from first to last, not for each entry. A number nobody
    // played stays NAN, which keeps it distinct from a real value of 0: levels 1, 2 and 4 give
    // four slots, with the third NAN.
    std::vector<double> values(static_cast<size_t>(last - first + 1), NAN);
    std::vector<std::string> colours(values.size(), colour);
    double top = 0;
    for (const LevelStats& s : levels) {
        const size_t i = static_cast<size_t>(s.Level - first);
        values[i] = value(s);
        // A line is drawn in a single colour, so the marking of single levels applies to bars
        // alone.
        if (!s.Reasons.empty() && !line) colours[i] = kError;
        top = std::max(top, values[i]);
    }
    // When all values are 0, a span of 1 stands in, which gives step 1 and an axis from 0 to 1
    // instead of one without height. Otherwise the top is rounded up to a whole step: 37 with step
    // 5 ends at 40.
    const double yStep = Step(top > 0 ? top : 1);
    const double yMax = std::max(yStep, std::ceil(top / yStep) * yStep);
    const double span = last - first + 1;
    // Wider ranges get sparser level marks: 300 levels are marked every 25, 100 every 10, 40 every
    // 5, and up to 20 levels one by one.
    const double xStep = span > 200 ? 25 : (span > 60 ? 10 : (span > 20 ? 5 : 1));
    Figure f(1000, 250, "#FFFFFF");
    // The range reaches half a level beyond both ends, so levels 1 to 300 span 0.5 to 300.5 and
    // the outer values do not sit on the edge.
    Panel p(f, 60, 34, 910, 170, first - 0.5, last + 0.5, 0, yMax);
    p.Frame(title, xStep, yStep, decimals);
    if (line) {
        p.Line(values, first, colour, 2.0);
        p.Dots(values, first, colour, 2.5);
    } else {
        p.Bars(values, first, colours);
    }
    p.XLabels(xStep, "level");
    return f.Svg();
}

}  // namespace

std::string PlayReport::Escape(const std::string& text) { return Figure::Escape(text); }

std::string PlayReport::Html(const std::string& title, const OutboxReader::Result& read, const std::vector<LevelStats>& levels) {
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escape(title) + "</title>\n";
    h += "<style>\n"
         "body{font-family:'DejaVu Sans',sans-serif;background:#FFF6E9;color:#3B3355;margin:32px auto;max-width:1040px}\n"
         "h1{font-size:28px;margin:0 0 4px}h2{font-size:20px;margin:28px 0 8px}p.lead{color:#7D7596;margin:0 0 16px}\n"
         "section{background:#FFFFFF;border-radius:16px;padding:16px 20px;margin:12px 0;box-shadow:0 6px 0 rgba(59,51,85,.12)}\n"
         "table{border-collapse:collapse;width:100%;font-size:13px}th,td{padding:4px 8px;text-align:right}\n"
         "th{border-bottom:2px solid #E4DCEE}td{border-bottom:1px solid #EFE9F5}td.l,th.l{text-align:left}\n"
         "tr.hard td{background:#FDEAEA}.warn{color:#F26B6B}svg{display:block;max-width:100%;height:auto}\n"
         "</style>\n</head>\n<body>\n";
    h += "<h1>" + Escape(title) + "</h1>\n";
    // Counts pairs of installation and level: one installation that solved ten levels adds ten.
    int solves = 0;
    for (const LevelStats& s : levels) solves += s.Solved;
    h += "<p class=\"lead\">" + std::to_string(read.Installs.size()) + " installation" + (read.Installs.size() == 1 ? "" : "s") +
         ", " + std::to_string(read.Events.size()) + " events from " + std::to_string(read.Files) + " outbox file" +
         (read.Files == 1 ? "" : "s") + " (" + std::to_string(read.Skipped) + " of " + std::to_string(read.Lines) +
         " lines skipped); " + std::to_string(levels.size()) + " levels played, " + std::to_string(solves) + " solves.</p>\n";
    for (const std::string& w : read.Warnings) h += "<p class=\"warn\">" + Escape(w) + "</p>\n";
    // Without levels the page is closed here, with its summary and warnings already written,
    // because the charts below cannot be drawn from an empty list.
    if (levels.empty()) {
        h += "<section><p>No level_start or level_finish events were found.</p></section>\n</body>\n</html>\n";
        return h;
    }

    // Holds pointers into the caller's vector, so the levels can be ranked without copying them or
    // disturbing the level order that the charts and the full table rely on.
    std::vector<const LevelStats*> hard;
    for (const LevelStats& s : levels) {
        if (!s.Reasons.empty()) hard.push_back(&s);
    }
    // Highest score first; the stable sort leaves levels with equal scores in level order.
    std::stable_sort(hard.begin(), hard.end(), [](const LevelStats* a, const LevelStats* b) { return a->Score > b->Score; });
    h += "<section>\n<h2>Levels that stand out as too hard</h2>\n";
    if (hard.empty()) {
        h += "<p>None: no level takes far more tries, time or hints than the levels around it, and no level "
             "loses far more players.</p>\n";
    } else {
        // The two numbers come from the constants in PlayStats, but the tenth is plain text here
        // and has to be edited by hand if the rule in Compute changes.
        h += "<p>Judged against the median of the " + std::to_string(PlayStats::Neighbours) +
             " levels on either side; levels that fewer than " + std::to_string(PlayStats::MinPlayers) +
             " installations (or a tenth of them) reached are not judged.</p>\n";
        h += "<table>\n<tr><th>level</th><th class=\"l\">scene</th><th>reached</th><th>solved</th><th class=\"l\">why</th></tr>\n";
        for (const LevelStats* s : hard) {
            std::string why;
            // Each reason is escaped on its own and joined with semicolons; the separator is left
            // out before the first.
            for (const std::string& r : s->Reasons) why += (why.empty() ? "" : "; ") + Escape(r);
            h += "<tr class=\"hard\"><td>" + std::to_string(s->Level) + "</td><td class=\"l\">" + Escape(s->Name) + "</td><td>" +
                 std::to_string(s->Reached) + "</td><td>" + std::to_string(s->Solved) + "</td><td class=\"l\">" + why + "</td></tr>\n";
        }
        h += "</table>\n";
    }
    h += "</section>\n";

    h += "<section>\n<h2>Players at each level (the drop-off curve)</h2>\n";
    // Lambdas without captures convert to the plain function pointer that Chart takes; one that
    // captured a variable would not compile here.
    h += Chart(levels, "Installations that started the level", [](const LevelStats& s) { return double(s.Reached); }, kPrimary, true, 0);
    // DropAfter is a fraction from 0 to 1, so it is scaled to match the percent sign in the title:
    // 0.15 is drawn as 15. The hint share below is treated the same way.
    h += Chart(levels, "Share of them that stopped playing at the level (%)",
               [](const LevelStats& s) { return 100.0 * s.DropAfter; }, kInk, false, 0);
    h += "</section>\n<section>\n<h2>Time, wrong tries and hints</h2>\n";
    h += Chart(levels, "Median seconds to solve", [](const LevelStats& s) { return s.MedianSeconds; }, kSuccess, false, 0);
    h += Chart(levels, "Wrong tries a solve (mean)", [](const LevelStats& s) { return s.MeanWrong; }, kAccent, false, 1);
    h += Chart(levels, "Solvers who used a hint (%)", [](const LevelStats& s) { return 100.0 * s.HintShare; }, kPrimary, false, 0);
    h += "<p>Bars in red mark the levels that stand out as too hard.</p>\n</section>\n";

    h += "<section>\n<h2>Every level</h2>\n<details><summary>" + std::to_string(levels.size()) + " levels</summary>\n";
    h += "<table>\n<tr><th>level</th><th class=\"l\">scene</th><th>reached</th><th>solved</th><th>median s</th>"
         "<th>wrong (mean)</th><th>wrong (median)</th><th>hints (mean)</th><th>used a hint</th><th>stopped here</th></tr>\n";
    for (const LevelStats& s : levels) {
        // The std::string around the first literal is needed, since two character pointers cannot
        // be joined with +.
        h += std::string("<tr") + (s.Reasons.empty() ? "" : " class=\"hard\"") + "><td>" + std::to_string(s.Level) +
             "</td><td class=\"l\">" + Escape(s.Name) + "</td><td>" + std::to_string(s.Reached) + "</td><td>" +
             std::to_string(s.Solved) + "</td><td>" + Fixed(s.MedianSeconds, 0) + "</td><td>" + Fixed(s.MeanWrong, 1) +
             "</td><td>" + Fixed(s.MedianWrong, 0) + "</td><td>" + Fixed(s.MeanHints, 2) + "</td><td>" +
             Fixed(100 * s.HintShare, 0) + "%</td><td>" + Fixed(100 * s.DropAfter, 0) + "%</td></tr>\n";
    }
    h += "</table>\n</details>\n</section>\n</body>\n</html>\n";
    return h;
}

}  // namespace quarrow::report
