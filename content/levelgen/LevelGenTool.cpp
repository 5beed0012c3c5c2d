/*
 * Runs the quarrow-levelgen commands. Generate designs levels, redraws those that resemble a
 * rival, and writes their folders, then the index and catalogue blocks; Validate and Report both
 * read such a folder back through CheckFolder, one to list faults, the other to plot difficulty.
 * Generate relies on ascending level order when redrawing and on the index being written after the
 * folders. Exit codes are shared: 0 for success, 1 for levels at fault, 2 for wrong usage or files
 * that cannot be read or written.
 */
#include "content/levelgen/LevelGenTool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "content/levelgen/CatalogueWriter.h"
#include "content/levelgen/DifficultyChart.h"
#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/LevelDesigner.h"
#include "content/levelgen/LevelIndex.h"
#include "content/levelgen/LevelPrint.h"
#include "content/levelgen/LevelReader.h"
#include "content/levelgen/LevelValidator.h"
#include "content/levelgen/LevelWriter.h"
#include "tools/charts/FigureRaster.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: quarrow-levelgen generate --seed N --out DIR [--count 100] [--first-downloadable 16] [--diffs DIR]\n"
    "                                 [--font PATH] [--only 1,5,9]\n"
    "       quarrow-levelgen validate DIR [--diffs DIR] [--tolerance 18]\n"
    "       quarrow-levelgen report DIR [--out docs/levels-difficulty.png] [--svg FILE]\n";

// Accepts a whole number between lo and hi, both included. Trailing text is refused ("12x" stops
// after two of three characters), and stoll's exceptions for non-numbers and overflow become
// false. On a range failure out has already been overwritten, so it counts only when the result is
// true.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    size_t used = 0;
    try {
        out = std::stoll(s, &used, 10);
    } catch (...) {
        return false;
    }
    return used == s.size() && out >= lo && out <= hi;
}

// Binary mode keeps line endings as they are, which the exact comparison of catalogue blocks in
// Validate needs. An empty file gives true and an empty text.
bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

std::string Fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Options as name → value after the positional arguments; false on an unknown or valueless option.
bool Options(const std::vector<std::string>& args, size_t from, const std::set<std::string>& known,
             std::map<std::string, std::string>& opts, std::vector<std::string>& positional, std::ostream& err) {
    for (size_t i = from; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.rfind("--", 0) == 0) {
            if (!known.count(a)) {
                err << "quarrow-levelgen: unknown option " << a << "\n";
                return false;
            }
            if (i + 1 >= args.size()) {
                err << "quarrow-levelgen: option " << a << " needs a value\n";
                return false;
            }
            // Takes the next argument as the value whatever it looks like, even another option
            // name. A repeated option keeps its last value.
            opts[a] = args[++i];
        } else {
            positional.push_back(a);
        }
    }
    return true;
}

// An asset path inside a level folder must stay inside it.
bool SafeAssetPath(const std::string& p) {
    // The backslash is refused outright because on POSIX systems it does not separate parts, so
    // the loop below would not see a ".." behind it.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(p)) {
        // Refuses such parts anywhere, so even "a/../b" fails although it would resolve inside the
        // folder.
        if (part == ".." || part == ".") return false;
    }
    return true;
}


// One level of a set as read from its folder and checked.
struct CheckedLevel {
    LevelIndexEntry Entry;
    LevelData Data;
    // Holds just the scene name until the prefab has been read and checked.
    LevelReport Report;
    // The validator's faults together with those found by comparing the level with its index entry
    // and folder.
    std::vector<std::string> Faults;
    // Data is meaningful only once this is true.
    bool Read = false;
};

// Reads the index of a level folder and checks every level in it; false (with the reason) when there is no index.
bool CheckFolder(const std::string& dir, double tolerance, bool useIndexTolerance, LevelIndex& index,
                 std::vector<CheckedLevel>& levels, std::string& error) {
    std::string text;
    if (!ReadText(dir + "/levels.json", text)) {
        error = "cannot read " + dir + "/levels.json";
        return false;
    }
    if (!LevelIndex::Parse(text, index, error)) return false;
    // The index's own tolerance is used unless the caller gives one, so a set is normally checked
    // by the value it was recorded with.
    LevelValidator validator(useIndexTolerance ? index.FingerTolerance : tolerance);
    // One element per index entry, in index order, so a level that cannot be read still appears
    // with its faults.
    levels.assign(index.Levels.size(), {});
    for (size_t i = 0; i < index.Levels.size(); ++i) {
        CheckedLevel& c = levels[i];
        const LevelIndexEntry& e = index.Levels[i];
        c.Entry = e;
        c.Report.SceneName = e.Scene;
        // Entries must run 1, 2, 3 without gaps: the one at i = 4 has to be level 5.
        if (e.Level != static_cast<int>(i) + 1) {
            c.Faults.push_back("listed as level " + std::to_string(e.Level) + " at position " + std::to_string(i + 1));
        }
        // Comes before the name is used in any path; a refused name skips the file access
        // altogether.
        if (!LevelValidator::SafeSceneName(e.Scene)) {
            c.Faults.push_back("scene name \"" + e.Scene + "\" is not a safe file name");
            continue;
        }
        std::string why;
        if (!LevelReader::ReadFile(dir + "/" + e.Scene + "/prefab.json", c.Data, why)) {
            c.Faults.push_back(why);
            continue;
        }
        c.Read = true;
        // The flag is taken from the index and must be in place before Check runs.
        c.Data.Tutorial = e.Tutorial;
        c.Report = validator.Check(c.Data);
        c.Faults.insert(c.Faults.end(), c.Report.Faults.begin(), c.Report.Faults.end());
        if (c.Data.SceneName != e.Scene) c.Faults.push_back("prefab root is named " + c.Data.SceneName + ", not after its folder");
        for (const std::string& a : c.Data.Assets) {
            // With an error_code the file test does not throw, so a path that cannot be examined
            // is reported as missing.
            std::error_code ec;
            if (!SafeAssetPath(a)) {
                c.Faults.push_back("asset path " + a + " leaves the level folder");
            } else if (!fs::is_regular_file(dir + "/" + e.Scene + "/" + a, ec)) {
                c.Faults.push_back("asset " + a + " is missing from the level folder");
            }
        }
    }
    return true;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

}  // namespace

int LevelGenTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Asking for help succeeds and prints to out; giving no command at all is a usage error and
    // prints to err.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "generate") return Generate(args, out, err);
    if (args[0] == "validate") return Validate(args, out, err);
    if (args[0] == "report") return Report(args, out, err);
    err << "quarrow-levelgen: unknown command " << args[0] << "\n" << kUsage;
    return 2;
}

// Works in stages: read options, draft in parallel, settle rivals in order, compare the whole set,
// prepare file texts in parallel, write in order, and index last. The parallel stages fill fixed
// slots, so thread timing does not affect the levels or the order of the output.
int LevelGenTool::Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> opts;
    std::vector<std::string> positional;
    if (!Options(args, 1, {"--seed", "--out", "--count", "--first-downloadable", "--diffs", "--font", "--only"}, opts,
                 positional, err)) {
        return 2;
    }
    if (!positional.empty() || !opts.count("--seed") || !opts.count("--out")) {
        err << kUsage;
        return 2;
    }
    long long seed = 0, count = 100, firstDl = 16;
    if (!ParseInt(opts["--seed"], 0, INT64_MAX, seed)) {
        err << "quarrow-levelgen: --seed must be a non-negative integer\n";
        return 2;
    }
    if (opts.count("--count") && !ParseInt(opts["--count"], 1, 10000, count)) {
        err << "quarrow-levelgen: --count must be between 1 and 10000\n";
        return 2;
    }
    if (opts.count("--first-downloadable") && !ParseInt(opts["--first-downloadable"], 1, 1000000, firstDl)) {
        err << "quarrow-levelgen: --first-downloadable must be a positive integer\n";
        return 2;
    }
    std::vector<int> only;
    if (opts.count("--only")) {
        std::stringstream ss(opts["--only"]);
        std::string item;
        while (std::getline(ss, item, ',')) {
            long long n = 0;
            // Uses count as the upper limit, so --count must be parsed first. An empty item, as in
            // "1,,5", is refused too.
            if (!ParseInt(item, 1, count, n)) {
                err << "quarrow-levelgen: --only lists level numbers between 1 and " << count << "\n";
                return 2;
            }
            only.push_back(static_cast<int>(n));
        }
    }
    std::string fontPath = opts.count("--font") ? opts["--font"] : GlyphOutline::DefaultFontPath();
    GlyphOutline font;
    std::string error;
    // The font must be loaded before the designer's worker threads start reading glyphs from it.
    if (fontPath.empty() || !font.Load(fontPath, error)) {
        err << "quarrow-levelgen: " << (fontPath.empty() ? std::string("no font found (DejaVuSans-Bold.ttf)") : error) << "\n";
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    // The designer is handed the font's address, so the font is declared first and outlives it.
    LevelDesigner designer(static_cast<std::uint64_t>(seed), static_cast<int>(count), &font);
    std::vector<int> numbers = only;
    if (numbers.empty()) {
        for (int n = 1; n <= count; ++n) numbers.push_back(n);
    }
    // A level is checked against its rivals (earlier levels drawn from the same picture), so those are made too.
    const std::vector<int> making = designer.WithRivals(numbers);
    // Maps a level number to its position in making, which is also its position in plans, errors,
    // ok and prints.
    std::map<int, size_t> slot;
    for (size_t i = 0; i < making.size(); ++i) slot[making[i]] = i;

    // First drafts are independent of each other, so they are made side by side; output order stays fixed.
    std::vector<LevelPlan> plans(making.size());
    std::vector<std::string> errors(making.size());
    // Chars rather than vector<bool>: threads write neighbouring elements at the same time, and
    // packed bits would share memory.
    std::vector<char> ok(making.size(), 0);
    // hardware_concurrency may return 0 when it does not know, so at least one worker is forced;
    // eight is the ceiling.
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            // The shared counter hands out each index once, so no two threads write the same slot.
            // Rivals are ignored here and settled after the join.
            for (size_t i = next++; i < making.size(); i = next++) ok[i] = designer.Make(making[i], plans[i], errors[i]);
        });
    }
    for (auto& t : pool) t.join();

    // Then in level order: a level that looks like one of its rivals is drawn again from another stream.
    constexpr int kVariants = 12;
    std::vector<LevelPrint> prints(making.size());
    // making is ascending and rivals are always earlier, so every rival is final by the time a
    // level is compared with it.
    for (size_t i = 0; i < making.size(); ++i) {
        if (!ok[i]) continue;
        prints[i] = LevelPrint::Of(plans[i].Data);
        // The variant count carries on across redraws, so a level gets at most twelve variants in
        // total and none is tried twice.
        for (int variant = 1;; ++variant) {
            int like = 0;
            for (int r : designer.Rivals(making[i])) {
                // Cannot miss, because WithRivals put the rivals of each level in making.
                const size_t k = slot.at(r);
                // A rival that could not be made has no print to compare and is passed over.
                if (ok[k] && prints[k].Alike(prints[i])) {
                    like = r;
                    break;
                }
            }
            if (like == 0) break;
            // Kept before the plan is replaced, since a glyph that gives way to another changes
            // the scene name.
            const std::string was = plans[i].Data.SceneName;
            // Variants that cannot be made are passed over; the last draft stands until one can.
            LevelPlan again;
            std::string why;
            while (variant <= kVariants && !designer.Make(making[i], again, why, variant)) ++variant;
            if (variant > kVariants) {
                // Marking the level as failed makes the run end with code 1 and leaves the index
                // unwritten.
                errors[i] = "level " + std::to_string(making[i]) + ": every variant looks like level " + std::to_string(like);
                ok[i] = 0;
                break;
            }
            plans[i] = std::move(again);
            // The new print goes round the loop again, because a redraw that differs from one
            // rival may resemble another.
            prints[i] = LevelPrint::Of(plans[i].Data);
            out << was << " looked like " << plans[slot.at(like)].Data.SceneName << "; drawn again (variant " << variant << ")\n";
        }
    }

    const std::string outDir = opts["--out"];
    // A whole catalogue must not hold two levels that look alike, whatever their pictures; checked before anything
    // is written.
    if (only.empty() && std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; })) {
        std::vector<LevelData> made;
        // In a full run making is exactly 1 to count, so plans and level numbers line up.
        for (const LevelPlan& p : plans) made.push_back(p.Data);
        std::vector<std::string> notes;
        const std::vector<std::string> alike = LevelValidator::CheckDistinct(made, making, &notes);
        // Notes are passed on for information; only the returned pairs stop the run.
        for (const std::string& n : notes) out << "NOTE set: " << n << "\n";
        if (!alike.empty()) {
            for (const std::string& f : alike) err << "FAIL set: " << f << "\n";
            err << "quarrow-levelgen: " << alike.size() << " pair(s) of levels look alike; nothing written\n";
            return 1;
        }
    }
    // The files' texts (pictures painted from the regions) are made side by side too, then written in order.
    std::vector<std::vector<std::pair<std::string, std::string>>> texts(numbers.size());
    // The counter ended past its limit in the first stage and the pool holds joined threads, so
    // both are reset.
    next = 0;
    pool.clear();
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            for (size_t k = next++; k < numbers.size(); k = next++) {
                // k runs over the requested levels and i over the made ones; rivals that were not
                // asked for get no files.
                const size_t i = slot.at(numbers[k]);
                if (ok[i]) texts[k] = LevelWriter::Files(plans[i]);
            }
        });
    }
    for (auto& t : pool) t.join();
    int failed = 0;
    LevelIndex index;
    index.Seed = static_cast<std::uint64_t>(seed);
    index.FirstDownloadableLevel = static_cast<int>(firstDl);
    for (size_t k = 0; k < numbers.size(); ++k) {
        const size_t i = slot.at(numbers[k]);
        // Failures are counted rather than ending the loop, so one run names them all and the
        // remaining levels still get their folders.
        if (!ok[i]) {
            err << "FAIL " << errors[i] << "\n";
            ++failed;
            continue;
        }
        const LevelPlan& p = plans[i];
        for (const auto& [rel, text] : texts[k]) {
            if (!LevelWriter::WriteText(outDir + "/" + p.Data.SceneName + "/" + rel, text, error)) {
                err << "quarrow-levelgen: " << error << "\n";
                // A write error ends the run at once, before anything is indexed.
                return 2;
            }
        }
        LevelIndexEntry e;
        e.Level = p.Number;
        e.Scene = p.Data.SceneName;
        e.Tutorial = p.Data.Tutorial;
        e.Family = p.Picture.Family;
        e.Subject = p.Picture.Subject;
        // With the default of 16, level 15 ships in the package and level 16 comes from the
        // server.
        e.Ship = p.Number < firstDl ? "package" : "server";
        e.Targets = static_cast<int>(p.Data.Targets.size());
        e.Difficulty = p.Report.Difficulty;
        index.Levels.push_back(e);
        out << e.Scene << "  " << e.Family << "  targets " << e.Targets << "  hints " << p.Data.Hints.size()
            << "  difficulty " << Fixed1(e.Difficulty) << "\n";
    }
    // Returns before the index is written, so levels.json never lists a set with gaps.
    if (failed > 0) {
        err << "quarrow-levelgen: " << failed << " level(s) could not be made; nothing indexed\n";
        return 1;
    }
    // A partial run (--only) refreshes level folders but leaves the index and the catalogue alone.
    if (only.empty()) {
        if (!LevelWriter::WriteText(outDir + "/levels.json", index.ToText(), error)) {
            err << "quarrow-levelgen: " << error << "\n";
            return 2;
        }
        if (opts.count("--diffs")) {
            std::vector<CatalogueEntry> entries;
            for (const auto& e : index.Levels) entries.push_back({e.Level, e.Scene, e.Tutorial});
            if (!CatalogueWriter::Write(opts["--diffs"], entries, error)) {
                err << "quarrow-levelgen: " << error << "\n";
                return 2;
            }
        }
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The time per level is divided by the levels made, not written: one requested level with two
    // rivals counts as three.
    out << numbers.size() << " levels written to " << outDir << " in " << Seconds(secs) << " s ("
        << Seconds(1000.0 * secs / static_cast<double>(making.size())) << " ms a level made, " << workers << " workers";
    if (making.size() > numbers.size()) out << "; " << making.size() - numbers.size() << " rivals made to check them against";
    out << ")\n";
    return 0;
}

// Reports everything it finds instead of stopping at the first fault. Faults of single levels and
// faults of the set are counted apart, and either kind gives exit code 1.
int LevelGenTool::Validate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto started = std::chrono::steady_clock::now();
    std::map<std::string, std::string> opts;
    std::vector<std::string> positional;
    if (!Options(args, 1, {"--diffs", "--tolerance"}, opts, positional, err)) return 2;
    if (positional.size() != 1) {
        err << kUsage;
        return 2;
    }
    const std::string dir = positional[0];
    double tolerance = 0.0;
    if (opts.count("--tolerance")) {
        try {
            tolerance = std::stod(opts["--tolerance"]);
        } catch (...) {
            tolerance = -1;
        }
        // Written as a negated range test so that NaN fails as well; 256 itself is refused.
        if (!(tolerance >= 0.0 && tolerance < 256.0)) {
            err << "quarrow-levelgen: --tolerance must be a number from 0 to 256\n";
            return 2;
        }
    }
    LevelIndex index;
    std::vector<CheckedLevel> levels;
    std::string error;
    if (!CheckFolder(dir, tolerance, !opts.count("--tolerance"), index, levels, error)) {
        err << "quarrow-levelgen: " << error << "\n";
        return 2;
    }

    int failedLevels = 0;
    std::vector<std::string> setFaults;
    std::vector<std::string> names;
    std::vector<double> difficulties;
    std::vector<LevelData> sound;
    std::vector<int> soundNumbers;
    for (const CheckedLevel& c : levels) {
        // Unreadable levels are included, so name checks cover the full index and their folders do
        // not count as unlisted.
        names.push_back(c.Entry.Scene);
        // Being readable is enough for the likeness check; a level with other faults still takes
        // part.
        if (c.Read) {
            sound.push_back(c.Data);
            soundNumbers.push_back(c.Entry.Level);
        }
        if (c.Faults.empty()) {
            const LevelReport& r = c.Report;
            // Only levels without faults enter the closing difficulty figures.
            difficulties.push_back(r.Difficulty);
            char line[320];
            // snprintf cuts the line at the buffer's size, so an overlong scene name shortens the
            // output.
            std::snprintf(line, sizeof line,
                          "%-28s ok    targets %d  hints %3d  route %5.0f  detour %4.2f  turns %2d  passage %5.1f  difficulty %4.1f\n",
                          c.Entry.Scene.c_str(), r.Targets, r.Hints, r.RouteLength, r.DetourRatio, r.Turns, r.Passage,
                          r.Difficulty);
            out << line;
        } else {
            ++failedLevels;
            for (const std::string& f : c.Faults) out << "FAIL " << c.Entry.Scene << ": " << f << "\n";
        }
    }
    for (const std::string& f : LevelValidator::CheckSet(names)) setFaults.push_back(f);
    std::vector<std::string> notes;
    for (const std::string& f : LevelValidator::CheckDistinct(sound, soundNumbers, &notes)) setFaults.push_back(f);
    for (const std::string& n : notes) out << "NOTE set: " << n << "\n";
    std::error_code ec;
    std::set<std::string> listed(names.begin(), names.end());
    // If the folder cannot be opened, the error_code overload yields an empty range and the loop
    // is skipped. Loose files such as levels.json are ignored, as only folders are compared with
    // the index.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_directory() && !listed.count(entry.path().filename().string())) {
            setFaults.push_back("folder " + entry.path().filename().string() + " is not listed in levels.json");
        }
    }
    if (opts.count("--diffs")) {
        std::vector<CatalogueEntry> entries;
        for (const auto& e : index.Levels) entries.push_back({e.Level, e.Scene, e.Tutorial});
        // Builds the blocks afresh from the index and compares them with the files byte for byte,
        // telling a missing block from a differing one.
        for (const auto& [name, expected] : CatalogueWriter::Blocks(entries)) {
            std::string actual;
            if (!ReadText(opts["--diffs"] + "/" + name, actual)) {
                setFaults.push_back("catalogue block " + name + " is missing");
            } else if (actual != expected) {
                setFaults.push_back("catalogue block " + name + " does not match levels.json");
            }
        }
    }
    for (const std::string& f : setFaults) out << "FAIL set: " << f << "\n";

    // Sorting puts the extremes at the ends. For an even count the median shown is the upper of
    // the two middle values, e.g. the third of four.
    std::sort(difficulties.begin(), difficulties.end());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << index.Levels.size() << " levels, " << failedLevels << " failed, " << setFaults.size() << " set fault(s)";
    if (!difficulties.empty()) {
        out << "; difficulty " << Fixed1(difficulties.front()) << " to " << Fixed1(difficulties.back()) << ", median "
            << Fixed1(difficulties[difficulties.size() / 2]);
    }
    out << "; " << Seconds(secs) << " s\n";
    return failedLevels == 0 && setFaults.empty() ? 0 : 1;
}

// Plots what CheckFolder measured. Unsound levels are named on err and give exit code 1, but the
// chart is still drawn.
int LevelGenTool::Report(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::map<std::string, std::string> opts;
    std::vector<std::string> positional;
    if (!Options(args, 1, {"--out", "--svg"}, opts, positional, err)) return 2;
    if (positional.size() != 1) {
        err << kUsage;
        return 2;
    }
    LevelIndex index;
    std::vector<CheckedLevel> levels;
    std::string error;
    // The 0.0 is ignored, because the index's tolerance is asked for.
    if (!CheckFolder(positional[0], 0.0, true, index, levels, error)) {
        err << "quarrow-levelgen: " << error << "\n";
        return 2;
    }
    std::vector<DifficultyChart::Level> measured;
    int unsound = 0;
    for (const CheckedLevel& c : levels) {
        if (!c.Faults.empty()) {
            err << "quarrow-levelgen: " << c.Entry.Scene << " is not sound (" << c.Faults.front() << "); run validate\n";
            ++unsound;
        }
        // Added even when the level has faults, so the chart keeps one entry per index entry; an
        // unread level brings a report with nothing measured.
        measured.push_back({c.Entry, c.Report});
    }
    if (measured.empty()) {
        err << "quarrow-levelgen: the index lists no level\n";
        return 2;
    }
    const quarrow::charts::Figure figure = DifficultyChart::Draw(measured);
    const std::string png = opts.count("--out") ? opts["--out"] : "docs/levels-difficulty.png";
    // The raster needs fonts for its labels, so a missing folder ends the run before any file is
    // written.
    const std::string fonts = quarrow::charts::FigureRaster::DefaultFontFolder();
    if (fonts.empty()) {
        err << "quarrow-levelgen: no DejaVu fonts found for the labels (assets/fonts or fonts-dejavu-core)\n";
        return 2;
    }
    if (!quarrow::charts::FigureRaster::WritePng(figure, png, fonts, error)) {
        err << "quarrow-levelgen: " << error << "\n";
        return 2;
    }
    // Drawn from the same figure as the PNG and written after it, so a failure here leaves the PNG
    // in place.
    if (opts.count("--svg") && !LevelWriter::WriteText(opts["--svg"], figure.Svg(), error)) {
        err << "quarrow-levelgen: " << error << "\n";
        return 2;
    }
    out << DifficultyChart::BlockSummary(measured);
    out << measured.size() << " levels plotted to " << png << (opts.count("--svg") ? " and " + opts["--svg"] : "") << "\n";
    return unsound == 0 ? 0 : 1;
}

}  // namespace levelgen
