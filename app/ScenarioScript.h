#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ScriptCommand.h"

namespace quarrow {

/// A parsed scenario: one command a line, `#` starts a comment. Parsing checks every verb and its
/// arguments against the verb table (ScenarioVerbs), so a script with a typo fails before it runs, and
/// binds each line to its run with the checked values.
class ScenarioScript {
public:
    /// Parses script text; on a bad line returns none and sets `error` to "script line K: <reason>".
    static std::optional<ScenarioScript> Parse(const std::string& text, std::string& error);
    /// The commands in order.
    const std::vector<ScriptCommand>& Commands() const { return mCommands; }

    /// Seconds in a duration such as "90s", "30m", "24h", "7d" (or a plain number of seconds).
    static std::optional<double> ParseDuration(const std::string& text);
    /// A decimal number.
    static std::optional<double> ParseNumber(const std::string& text);

private:
    std::vector<ScriptCommand> mCommands;
};

}  // namespace quarrow
