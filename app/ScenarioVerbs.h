#pragma once

#include <string_view>
#include <vector>

#include "ScenarioVerb.h"

namespace quarrow {

/// The scenario verbs: one table, one row a verb, read by the parser (arguments and checks) and, through
/// the runs each line binds, by the driver. A new verb is a new row (and its line in README).
class ScenarioVerbs {
public:
    /// Every verb, one row each.
    static const std::vector<ScenarioVerb>& Table();
    /// The row of `verb`, or null.
    static const ScenarioVerb* Find(std::string_view verb);
};

}  // namespace quarrow
