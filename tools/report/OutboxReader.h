#pragma once

#include <string>
#include <vector>

#include "tools/report/PlayEvent.h"

namespace quarrow::report {

/// Reads analytics outbox files as the desktop analytics stand-in writes them (one JSON object a line:
/// "time", "call", "event", "params"). Every path is an outbox file or a data folder holding
/// appmetrica_outbox.jsonl and its rotated siblings; the files of one folder are one installation. A line that
/// is no outbox record (a torn last line, an unknown call, damaged JSON) is skipped and counted; each file with
/// such lines gets one warning line.
class OutboxReader {
public:
    /// What was read.
    struct Result {
        /// The reported events, grouped by installation and in time order within each.
        std::vector<PlayEvent> Events;
        /// Installations found, in the order their first file was named.
        std::vector<std::string> Installs;
        /// Files read.
        int Files = 0;
        /// Lines read, and of them skipped.
        int Lines = 0, Skipped = 0;
        /// One line per file with skipped lines, per path that could not be read.
        std::vector<std::string> Warnings;
    };

    /// Reads every path.
    static Result Read(const std::vector<std::string>& paths);
    /// The records of one line: true and the event for a report_event; true and no event (Name empty) for the
    /// other known calls; false for a line that is no outbox record.
    static bool ParseLine(const std::string& line, PlayEvent& event);
};

}  // namespace quarrow::report
