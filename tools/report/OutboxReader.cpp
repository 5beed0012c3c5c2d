/*
 * Turns analytics outbox files into one list of play events, grouped by installation and sorted by
 * time within each group. Read expands each path into files, hands their lines to ParseLine and
 * collects the events under the folder of the file. Paths, files and lines that cannot be used
 * become warnings and counts, and reading goes on with the next one. Between the two methods, an
 * empty event name marks a valid record that reports no event.
 */
#include "tools/report/OutboxReader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace quarrow::report {

namespace {

namespace fs = std::filesystem;

// The calls the analytics stand-in writes; anything else is no outbox record.
const std::set<std::string>& KnownCalls() {
    static const std::set<std::string> calls = {"activate",     "resume_session", "pause_session",
                                                "report_event", "report_error",   "send_events_buffer"};
    return calls;
}

// The outbox files of a data folder: appmetrica_outbox.jsonl and every rotated sibling, oldest first.
std::vector<fs::path> OutboxFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty range, which Read then
    // reports as a folder without outbox files.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind at position 0 is a prefix test, so appmetrica_outbox.jsonl.1 passes as well as the
        // plain name.
        if (entry.is_regular_file(ec) && name.rfind("appmetrica_outbox.jsonl", 0) == 0) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool OutboxReader::ParseLine(const std::string& line, PlayEvent& event) {
    // With exceptions turned off, damaged JSON comes back as a discarded value, which the next
    // test turns into false.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    const auto call = j.find("call");
    if (call == j.end() || !call->is_string() || !KnownCalls().count(call->get<std::string>())) return false;
    event.Name.clear();
    if (call->get<std::string>() != "report_event") return true;
    const auto name = j.find("event");
    const auto params = j.find("params");
    const auto time = j.find("time");
    // An empty event name has to fail here: Read would take it for one of the other calls and pass
    // over it uncounted.
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return false;
    if (params != j.end() && !params->is_object()) return false;
    event.Name = name->get<std::string>();
    // Params becomes an object even when the record has none, so later lookups by key just find
    // nothing. Any other type, null included, has already failed the line.
    event.Params = params != j.end() ? *params : nlohmann::json::object();
    // A record without a time keeps an empty string, which sorts before all dated events of its
    // installation.
    event.Time = time != j.end() && time->is_string() ? time->get<std::string>() : std::string();
    return true;
}

OutboxReader::Result OutboxReader::Read(const std::vector<std::string>& paths) {
    Result r;
    std::map<std::string, std::vector<PlayEvent>> byInstall;
    for (const std::string& p : paths) {
        std::error_code ec;
        const fs::path path(p);
        std::vector<fs::path> files;
        if (fs::is_directory(path, ec)) {
            files = OutboxFiles(path);
            if (files.empty()) r.Warnings.push_back(p + ": no appmetrica_outbox.jsonl in this folder");
        } else if (fs::is_regular_file(path, ec)) {
            files.push_back(path);
        } else {
            r.Warnings.push_back(p + ": no such file or folder");
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                r.Warnings.push_back(file.string() + ": cannot be read");
                continue;
            }
            // The canonical folder identifies the installation, so data and ./data give one entry
            // in Installs.
            const fs::path folder = fs::weakly_canonical(file, ec).parent_path();
            const std::string install = folder.string();
            if (std::find(r.Installs.begin(), r.Installs.end(), install) == r.Installs.end()) r.Installs.push_back(install);
            ++r.Files;
            int number = 0, skipped = 0, firstSkipped = 0;
            for (std::string line; std::getline(in, line);) {
                // Blank lines count here, so that the number in the warning matches the line in
                // the file; Lines leaves them out.
                ++number;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.empty()) continue;
                ++r.Lines;
                PlayEvent e;
                if (!ParseLine(line, e)) {
                    if (skipped++ == 0) firstSkipped = number;
                    continue;
                }
                if (e.Name.empty()) continue;
                e.Install = install;
                byInstall[install].push_back(std::move(e));
            }
            r.Skipped += skipped;
            if (skipped > 0) {
                r.Warnings.push_back(file.string() + ": skipped " + std::to_string(skipped) + " line" + (skipped == 1 ? "" : "s") +
                                     " that " + (skipped == 1 ? "is" : "are") + " no outbox record (first at line " +
                                     std::to_string(firstSkipped) + ")");
            }
        }
    }
    // Walks Installs and not the map, whose keys are in alphabetical order, to keep the order in
    // which the installations were named.
    for (const std::string& install : r.Installs) {
        auto& events = byInstall[install];
        // A rotated file holds the older lines; the times put both files of an install in order.
        std::stable_sort(events.begin(), events.end(), [](const PlayEvent& a, const PlayEvent& b) { return a.Time < b.Time; });
        r.Events.insert(r.Events.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    }
    return r;
}

}  // namespace quarrow::report
