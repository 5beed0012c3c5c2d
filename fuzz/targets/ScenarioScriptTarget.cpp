// A scenario script, through the parser's public entry point.
#include "FuzzTarget.h"
#include "ScenarioScript.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzScenarioScript(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto script = quarrow::ScenarioScript::Parse(std::string(Text(data, size)), error);
    Require(script.has_value() || !error.empty(), "a refused script says why");
    return 0;
}

}  // namespace quarrow::fuzz
