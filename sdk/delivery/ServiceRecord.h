#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/ParamMap.h"
#include "engine/time/DateTime.h"

namespace sdk {

/// One call or callback of an SDK stand-in as its service sees it: what was called ("start",
/// "event", "purchase", …), the event name (or the call again when it names none) and its values.
struct ServiceRecord {
    /// When the call was made (engine clock, UTC).
    engine::DateTime Time;
    /// The call or callback.
    std::string Call;
    /// The event name; the call itself for calls without one.
    std::string Name;
    /// The values of the call.
    engine::ParamMap Params;
    /// The report's number in its SDK's durable queue; 0 for calls that are not reports.
    std::int64_t Seq = 0;

    /// One compact JSON object: {"time","call","name","params"} and "seq" when the record has one.
    std::string ToJsonLine() const;
    /// The report as a durable queue keeps it: {"ticks","call","name","params"}.
    std::string ToStoredJson() const;
    /// Reads a report back from its stored form; none (with `error` set) when the text is not one.
    static std::optional<ServiceRecord> FromStoredJson(std::string_view text, std::string* error = nullptr);
};

}  // namespace sdk
