#pragma once

#include <string>
#include <string_view>

#include "engine/json/ParamMap.h"

namespace sdk {

/// JSON text of parameter maps written straight into a string, for the per-event paths (the
/// outbox line, the event log line). Same text as ParamMap::ToJson: strings escaped with bytes that
/// are not UTF-8 replaced by U+FFFD, integers as integers, doubles in their shortest round-trip form
/// with a ".0" kept on whole numbers, NaN and infinities as null.
class ParamJson {
public:
    ParamJson() = delete;
    /// Appends `text` as a JSON string.
    static void AppendString(std::string& out, std::string_view text);
    /// Appends one value.
    static void AppendValue(std::string& out, const engine::ParamMap::Value& value);
    /// Appends the map as a JSON object.
    static void AppendMap(std::string& out, const engine::ParamMap& map);
    /// The map as a JSON object.
    static std::string ToJson(const engine::ParamMap& map);
};

}  // namespace sdk
