/*
 * Computes the figures for each level from play events and marks the levels that look too hard.
 * Compute first folds the events into one attempt per installation and level, then derives counts,
 * medians and shares for each started level, and last compares each level with those around it.
 * The comparison needs the figures of all levels, so it runs as a separate pass after they are
 * complete. Events must arrive in time order within an installation, because the first win is the
 * one that counts.
 */
#include "tools/report/PlayStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace quarrow::report {

namespace {

// What one installation did on one level: started it, and its first solve.
struct Attempt {
    bool started = false;
    bool solved = false;
    double seconds = 0, wrong = 0, hints = 0;
};

// Accepts whole and fractional numbers, cutting 12.7 to 12; a missing key or another type, such as
// a string, gives the fallback.
int IntParam(const nlohmann::json& params, const char* key, int fallback) {
    const auto it = params.find(key);
    if (it == params.end()) return fallback;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_number()) return static_cast<int>(it->get<double>());
    return fallback;
}

std::string Fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

// Takes its own copy, because it sorts. An even count averages the middle two: 1, 3, 5, 9 gives 4.
// An empty list gives 0, so a level nobody solved has a median of 0 seconds.
double PlayStats::Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

std::vector<LevelStats> PlayStats::Compute(const std::vector<PlayEvent>& events, int installs, int maxLoopLevel) {
    // Below 1, a later pass would fall onto the level numbers of an earlier one.
    if (maxLoopLevel < 1) maxLoopLevel = 1;
    // install -> level -> attempt; level -> a name it was seen with.
    std::map<std::string, std::map<int, Attempt>> play;
    std::map<int, std::string> names;
    for (const PlayEvent& e : events) {
        if (e.Name != "level_start" && e.Name != "level_finish") continue;
        const int number = IntParam(e.Params, "level_number", 0);
        if (number < 1) continue;
        const int loop = std::max(1, IntParam(e.Params, "level_loop", 1));
        // Puts each pass behind the one before: number 5 in loop 2 with 300 levels becomes 305. A
        // missing or smaller loop counts as 1.
        const int level = number + (loop - 1) * maxLoopLevel;
        const auto name = e.Params.find("level_name");
        if (name != e.Params.end() && name->is_string() && !names.count(level)) names[level] = name->get<std::string>();
        // This creates the entry even for a finish that is no win, so an entry alone does not mean
        // the level was started; later steps test the started flag.
        Attempt& a = play[e.Install][level];
        if (e.Name == "level_start") {
            a.started = true;
            continue;
        }
        const auto result = e.Params.find("result");
        // Once solved, an attempt is frozen: replays and later wins do not change its time, wrong
        // tries or hints.
        if (result == e.Params.end() || !result->is_string() || result->get<std::string>() != "win" || a.solved) continue;
        // A solve counts the level as reached even when its start was lost (an outbox cut short).
        a.started = true;
        a.solved = true;
        a.seconds = IntParam(e.Params, "time", 0);
        a.wrong = IntParam(e.Params, "top_wrong_count", 0);
        a.hints = IntParam(e.Params, "hints_find", 0);
    }

    // The set removes duplicates and sorts, which gives the result its ascending level order.
    std::set<int> levels;
    for (const auto& [install, byLevel] : play) {
        for (const auto& [level, a] : byLevel) {
            if (a.started) levels.insert(level);
        }
    }
    std::vector<LevelStats> out;
    for (int level : levels) {
        LevelStats s;
        s.Level = level;
        s.Name = names.count(level) ? names[level] : std::string();
        std::vector<double> seconds, wrong, hints;
        int stopped = 0;
        for (const auto& [install, byLevel] : play) {
            const auto it = byLevel.find(level);
            if (it == byLevel.end() || !it->second.started) continue;
            ++s.Reached;
            // Stopped here: started no later level.
            if (byLevel.upper_bound(level) == byLevel.end()) ++stopped;
            if (!it->second.solved) continue;
            ++s.Solved;
            seconds.push_back(it->second.seconds);
            wrong.push_back(it->second.wrong);
            hints.push_back(it->second.hints);
        }
        s.MedianSeconds = Median(seconds);
        s.MedianWrong = Median(wrong);
        // Dividing inside the loop leaves the mean at 0 when nobody solved the level, with no
        // division by zero.
        for (double w : wrong) s.MeanWrong += w / static_cast<double>(wrong.size());
        for (double h : hints) {
            s.MeanHints += h / static_cast<double>(hints.size());
            if (h > 0) s.HintShare += 1.0 / static_cast<double>(hints.size());
        }
        s.DropAfter = s.Reached > 0 ? static_cast<double>(stopped) / s.Reached : 0.0;
        out.push_back(std::move(s));
    }
    // The highest level anyone reached has no next level to go on to yet: its stops say nothing.
    if (!out.empty()) out.back().DropAfter = 0;

    // Judge each level against the median of its neighbours.
    const int minPlayers = std::max(MinPlayers, (installs + 9) / 10);
    for (size_t i = 0; i < out.size(); ++i) {
        LevelStats& s = out[i];
        if (s.Reached < minPlayers) continue;
        std::vector<double> time, wrongs, share, drop, solveRate;
        for (size_t k = 0; k < out.size(); ++k) {
            // The distance is in level numbers, not list positions, so gaps and the ends of the
            // range leave fewer neighbours.
            if (k == i || std::abs(out[k].Level - s.Level) > Neighbours || out[k].Reached < minPlayers) continue;
            time.push_back(out[k].MedianSeconds);
            wrongs.push_back(out[k].MeanWrong);
            share.push_back(out[k].HintShare);
            drop.push_back(out[k].DropAfter);
        }
        // Without a neighbour to compare with, the level is not judged at all, the solve share
        // below included.
        if (time.empty()) continue;
        const double t = Median(time), w = Median(wrongs), h = Median(share), d = Median(drop);
        const double solveShare = static_cast<double>(s.Solved) / s.Reached;
        // A value must reach an absolute floor and also a multiple of the neighbours' median. The
        // floor keeps tiny figures out: 0.4 wrong tries against 0.1 is four times as many but
        // stays below 2.0.
        auto stand = [&](double value, double base, double floor, double factor) {
            return value >= floor && value >= factor * std::max(base, 1e-9);
        };
        if (stand(s.MeanWrong, w, 2.0, 2.0)) {
            s.Reasons.push_back(Fixed(s.MeanWrong, 1) + " wrong tries a solve, neighbours " + Fixed(w, 1));
            // The score adds up how many times the neighbours' median each flagged figure is, so
            // several reasons rank a level higher. The lower bound on the divisor limits this when
            // the median is near zero: 3 wrong tries against 0 add 6.
            s.Score += s.MeanWrong / std::max(w, 0.5);
        }
        if (stand(s.MedianSeconds, t, 10.0, 2.0)) {
            s.Reasons.push_back(Fixed(s.MedianSeconds, 0) + " s to solve, neighbours " + Fixed(t, 0) + " s");
            s.Score += s.MedianSeconds / std::max(t, 1.0);
        }
        if (stand(s.HintShare, h, 0.3, 2.0)) {
            s.Reasons.push_back(Fixed(100 * s.HintShare, 0) + "% needed a hint, neighbours " + Fixed(100 * h, 0) + "%");
            s.Score += s.HintShare / std::max(h, 0.1);
        }
        if (stand(s.DropAfter, d, 0.15, 2.0)) {
            s.Reasons.push_back(Fixed(100 * s.DropAfter, 0) + "% stopped playing here, neighbours " + Fixed(100 * d, 0) + "%");
            s.Score += s.DropAfter / std::max(d, 0.05);
        }
        // This limit is absolute and ignores the neighbours. A level solved by 60% of those who
        // reached it adds 0.4 * 5 = 2; exactly 80% is not flagged.
        if (solveShare < 0.8) {
            s.Reasons.push_back("only " + Fixed(100 * solveShare, 0) + "% of those who reached it solved it");
            s.Score += (1.0 - solveShare) * 5.0;
        }
    }
    return out;
}

}  // namespace quarrow::report
