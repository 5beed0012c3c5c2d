#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quarrow {

class ScenarioDriver;

/// A checked command ready to run against the driver: true when it did its work, else false with `why`.
using ScriptAction = std::function<bool(ScenarioDriver& driver, std::string& why)>;

/// One line of a scenario script: its verb, its arguments as written (for messages), the line number,
/// and the run with the checked argument values bound by the verb table.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    ScriptAction run;
};

}  // namespace quarrow
