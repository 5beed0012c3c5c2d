#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/ParamMap.h"
#include "engine/time/DateTime.h"

namespace sdk {

/// The JSON forms every stand-in's call record shares, whatever its own member for the event's name
/// ("event" for the analytics SDK's outbox, "name" for the partner services):
/// the outbox line {"time","call",KEY,"params"[,"seq"]} and the durable queue's {"ticks","call",KEY,"params"}.
struct RecordJson {
    /// What a stored record holds.
    struct Stored {
        engine::DateTime time;
        std::string call;
        std::string name;
        engine::ParamMap params;
    };

    /// The outbox line; "seq" only when `seq` is above 0. `paramsJson`, when not empty, is `params` already
    /// written as JSON (a record that writes both forms writes its parameters once) and is used as it is.
    static std::string Line(const engine::DateTime& time, std::string_view call, std::string_view nameKey,
                            std::string_view name, const engine::ParamMap& params, std::int64_t seq,
                            std::string_view paramsJson = {});
    /// The durable queue's form; `paramsJson` as for Line.
    static std::string StoredForm(const engine::DateTime& time, std::string_view call, std::string_view nameKey,
                                  std::string_view name, const engine::ParamMap& params,
                                  std::string_view paramsJson = {});
    /// Reads the durable queue's form back; none, with `error` set ("no tick count", "no call",
    /// `missingName`, …), when the text is not one.
    static std::optional<Stored> ReadStored(std::string_view text, std::string_view nameKey, const char* missingName,
                                            std::string* error);
};

}  // namespace sdk
