#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quarrow::report {

/// One reported event of an analytics outbox, with the installation it came from.
struct PlayEvent {
    /// The installation: the folder that holds the outbox file (a rotated ".1" file belongs with it).
    std::string Install;
    /// When the call was made, as written ("2026-12-24T10:00:00.0000000Z"); sorts in time order.
    std::string Time;
    /// Event name ("level_start", "level_finish", ...).
    std::string Name;
    /// Event parameters.
    nlohmann::json Params;
};

}  // namespace quarrow::report
