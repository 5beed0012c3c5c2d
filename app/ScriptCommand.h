#pragma once

#include <string>
#include <vector>

namespace quarrow {

/// One line of a scenario script: its verb and arguments, with the line number for messages.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

}  // namespace quarrow
