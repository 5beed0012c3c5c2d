#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quarrow::report {

/// The command line of quarrow-report:
///   quarrow-report [--out FILE.html] [--max-loop-level 300] [--title TEXT] OUTBOX...
/// OUTBOX is an analytics outbox file or a data folder holding one (any number, any installations).
class ReportTool {
public:
    /// Runs the command; 0 when the page was written, 1 when no outbox held a level event, 2 on a usage or
    /// write error.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace quarrow::report
