#include "content/levelgen/LevelGenTool.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "content/levelgen/CatalogueWriter.h"
#include "content/levelgen/GlyphOutline.h"
#include "content/levelgen/LevelDesigner.h"
#include "content/levelgen/LevelIndex.h"
#include "content/levelgen/LevelReader.h"
#include "content/levelgen/LevelValidator.h"
#include "content/levelgen/LevelWriter.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

const char* const kUsage =
    "usage: quarrow-levelgen generate --seed N --out DIR [--count 100] [--first-downloadable 16] [--diffs DIR]\n"
    "                                 [--font PATH] [--only 1,5,9]\n"
    "       quarrow-levelgen validate DIR [--diffs DIR] [--tolerance 18]\n";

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
            opts[a] = args[++i];
        } else {
            positional.push_back(a);
        }
    }
    return true;
}

// An asset path inside a level folder must stay inside it.
bool SafeAssetPath(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    for (const auto& part : fs::path(p)) {
        if (part == ".." || part == ".") return false;
    }
    return true;
}

}  // namespace

int LevelGenTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "generate") return Generate(args, out, err);
    if (args[0] == "validate") return Validate(args, out, err);
    err << "quarrow-levelgen: unknown command " << args[0] << "\n" << kUsage;
    return 2;
}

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
    if (fontPath.empty() || !font.Load(fontPath, error)) {
        err << "quarrow-levelgen: " << (fontPath.empty() ? std::string("no font found (DejaVuSans-Bold.ttf)") : error) << "\n";
        return 2;
    }

    LevelDesigner designer(static_cast<std::uint64_t>(seed), static_cast<int>(count), &font);
    std::vector<int> numbers = only;
    if (numbers.empty()) {
        for (int n = 1; n <= count; ++n) numbers.push_back(n);
    }
    // Levels are independent of each other, so they are made side by side; output order stays fixed.
    std::vector<LevelPlan> plans(numbers.size());
    std::vector<std::string> errors(numbers.size());
    std::vector<char> ok(numbers.size(), 0);
    unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&, w] {
            for (size_t i = w; i < numbers.size(); i += workers) ok[i] = designer.Make(numbers[i], plans[i], errors[i]);
        });
    }
    for (auto& t : pool) t.join();

    const std::string outDir = opts["--out"];
    int failed = 0;
    LevelIndex index;
    index.Seed = static_cast<std::uint64_t>(seed);
    index.FirstDownloadableLevel = static_cast<int>(firstDl);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (!ok[i]) {
            err << "FAIL " << errors[i] << "\n";
            ++failed;
            continue;
        }
        const LevelPlan& p = plans[i];
        if (!LevelWriter::Write(p, outDir, error)) {
            err << "quarrow-levelgen: " << error << "\n";
            return 2;
        }
        LevelIndexEntry e;
        e.Level = p.Number;
        e.Scene = p.Data.SceneName;
        e.Tutorial = p.Data.Tutorial;
        e.Family = p.Picture.Family;
        e.Subject = p.Picture.Subject;
        e.Ship = p.Number < firstDl ? "package" : "server";
        e.Targets = static_cast<int>(p.Data.Targets.size());
        e.Difficulty = p.Report.Difficulty;
        index.Levels.push_back(e);
        out << e.Scene << "  " << e.Family << "  targets " << e.Targets << "  hints " << p.Data.Hints.size()
            << "  difficulty " << Fixed1(e.Difficulty) << "\n";
    }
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
    out << numbers.size() << " levels written to " << outDir << "\n";
    return 0;
}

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
    std::string text, error;
    LevelIndex index;
    if (!ReadText(dir + "/levels.json", text)) {
        err << "quarrow-levelgen: cannot read " << dir << "/levels.json\n";
        return 2;
    }
    if (!LevelIndex::Parse(text, index, error)) {
        err << "quarrow-levelgen: " << error << "\n";
        return 2;
    }
    double tolerance = index.FingerTolerance;
    if (opts.count("--tolerance")) {
        try {
            tolerance = std::stod(opts["--tolerance"]);
        } catch (...) {
            tolerance = -1;
        }
        if (!(tolerance >= 0.0 && tolerance < 256.0)) {
            err << "quarrow-levelgen: --tolerance must be a number from 0 to 256\n";
            return 2;
        }
    }

    LevelValidator validator(tolerance);
    int failedLevels = 0;
    std::vector<std::string> setFaults;
    std::vector<std::string> names;
    std::vector<double> difficulties;
    for (size_t i = 0; i < index.Levels.size(); ++i) {
        const LevelIndexEntry& e = index.Levels[i];
        std::vector<std::string> faults;
        LevelReport report;
        report.SceneName = e.Scene;
        if (e.Level != static_cast<int>(i) + 1) faults.push_back("listed as level " + std::to_string(e.Level) + " at position " + std::to_string(i + 1));
        if (!LevelValidator::SafeSceneName(e.Scene)) {
            faults.push_back("scene name \"" + e.Scene + "\" is not a safe file name");
        } else {
            LevelData data;
            if (!LevelReader::ReadFile(dir + "/" + e.Scene + "/prefab.json", data, error)) {
                faults.push_back(error);
            } else {
                data.Tutorial = e.Tutorial;
                report = validator.Check(data);
                faults.insert(faults.end(), report.Faults.begin(), report.Faults.end());
                if (data.SceneName != e.Scene) faults.push_back("prefab root is named " + data.SceneName + ", not after its folder");
                for (const std::string& a : data.Assets) {
                    std::error_code ec;
                    if (!SafeAssetPath(a)) {
                        faults.push_back("asset path " + a + " leaves the level folder");
                    } else if (!fs::is_regular_file(dir + "/" + e.Scene + "/" + a, ec)) {
                        faults.push_back("asset " + a + " is missing from the level folder");
                    }
                }
            }
        }
        names.push_back(e.Scene);
        if (faults.empty()) {
            difficulties.push_back(report.Difficulty);
            char line[256];
            std::snprintf(line, sizeof line, "%-24s ok    targets %d  hints %3d  route %5.0f  turns %2d  clearance %4.1f  difficulty %4.1f\n",
                          e.Scene.c_str(), report.Targets, report.Hints, report.RouteLength, report.Turns, report.Clearance,
                          report.Difficulty);
            out << line;
        } else {
            ++failedLevels;
            for (const std::string& f : faults) out << "FAIL " << e.Scene << ": " << f << "\n";
        }
    }
    for (const std::string& f : LevelValidator::CheckSet(names)) setFaults.push_back(f);
    std::error_code ec;
    std::set<std::string> listed(names.begin(), names.end());
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_directory() && !listed.count(entry.path().filename().string())) {
            setFaults.push_back("folder " + entry.path().filename().string() + " is not listed in levels.json");
        }
    }
    if (opts.count("--diffs")) {
        std::vector<CatalogueEntry> entries;
        for (const auto& e : index.Levels) entries.push_back({e.Level, e.Scene, e.Tutorial});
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

    std::sort(difficulties.begin(), difficulties.end());
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << index.Levels.size() << " levels, " << failedLevels << " failed, " << setFaults.size() << " set fault(s)";
    if (!difficulties.empty()) {
        out << "; difficulty " << Fixed1(difficulties.front()) << " to " << Fixed1(difficulties.back()) << ", median "
            << Fixed1(difficulties[difficulties.size() / 2]);
    }
    char t[32];
    std::snprintf(t, sizeof t, "%.2f", secs);
    out << "; " << t << " s\n";
    return failedLevels == 0 && setFaults.empty() ? 0 : 1;
}

}  // namespace levelgen
