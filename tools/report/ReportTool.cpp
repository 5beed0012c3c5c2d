/*
 * Parses the command line, then runs a straight pipeline: the outboxes are read into events, the
 * events become per-level figures, and the figures become one HTML page written to disk. Each
 * usage error returns before any outbox is read. Read warnings go to the error stream and don't
 * stop the run, while the closing summary goes to the normal one.
 */
#include "tools/report/ReportTool.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "tools/report/OutboxReader.h"
#include "tools/report/PlayReport.h"
#include "tools/report/PlayStats.h"

namespace quarrow::report {

namespace {

const char* const kUsage = "usage: quarrow-report [--out FILE.html] [--max-loop-level 300] [--title TEXT] OUTBOX...\n";

}  // namespace

int ReportTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string outPath = "quarrow-report.html", title = "Quarrow play report";
    int maxLoop = 300;
    std::vector<std::string> outboxes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
        if (a == "--out" || a == "--max-loop-level" || a == "--title") {
            if (i + 1 >= args.size()) {
                err << "quarrow-report: " << a << " needs a value\n" << kUsage;
                return 2;
            }
            // The next argument is taken as the value whatever it looks like, so "--title --out"
            // sets the title to "--out".
            const std::string& v = args[++i];
            if (a == "--out") outPath = v;
            if (a == "--title") title = v;
            if (a == "--max-loop-level") {
                auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), maxLoop);
                // Parsing stops at the first character that isn't a digit, so "300x" leaves p
                // short of the end and is refused; "0" parses but fails the lower bound.
                if (ec != std::errc() || p != v.data() + v.size() || maxLoop < 1) {
                    err << "quarrow-report: --max-loop-level wants a positive whole number, not \"" << v << "\"\n";
                    return 2;
                }
            }
        } else if (a.rfind("--", 0) == 0) {
            err << "quarrow-report: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            outboxes.push_back(a);
        }
    }
    // An empty --out value is refused here too, before any work is done.
    if (outboxes.empty() || outPath.empty()) {
        err << kUsage;
        return 2;
    }
    const OutboxReader::Result read = OutboxReader::Read(outboxes);
    for (const std::string& w : read.Warnings) err << "quarrow-report: warning: " << w << "\n";
    const std::vector<LevelStats> levels = PlayStats::Compute(read.Events, static_cast<int>(read.Installs.size()), maxLoop);
    const std::string page = PlayReport::Html(title, read, levels);
    std::error_code ec;
    const std::filesystem::path path(outPath);
    // The error code is not checked here: if the folder can't be made, opening the file fails and
    // the check after close reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
    file << page;
    // Closing flushes the buffer, so a late write failure also shows in the stream state tested
    // next.
    file.close();
    if (!file) {
        err << "quarrow-report: cannot write " << outPath << "\n";
        return 2;
    }
    int hard = 0;
    for (const LevelStats& s : levels) hard += s.Reasons.empty() ? 0 : 1;
    out << "quarrow-report: " << read.Installs.size() << " installations, " << read.Events.size() << " events, "
        << levels.size() << " levels, " << hard << " standing out as too hard; written to " << outPath << "\n";
    // With no levels the page has still been written; only the exit code differs.
    return levels.empty() ? 1 : 0;
}

}  // namespace quarrow::report
