#pragma once

#include <string>
#include <vector>

#include "tools/report/LevelStats.h"
#include "tools/report/OutboxReader.h"

namespace quarrow::report {

/// The play report as one HTML page with inline SVG charts: the players left at each level (the drop-off
/// curve), median time, wrong tries and hints used per level, the levels that stand out as too hard with the
/// reasons, and every level's figures in a table.
class PlayReport {
public:
    /// The page for what was read and the figures computed from it.
    static std::string Html(const std::string& title, const OutboxReader::Result& read, const std::vector<LevelStats>& levels);
    /// Text with &, <, >, quotes escaped for HTML.
    static std::string Escape(const std::string& text);
};

}  // namespace quarrow::report
