#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// The vibration stand-in's behaviour: the "vibration" section of the SDK settings.
struct VibrationSettings {
    bool available = true;  ///< whether the device has a vibrator

    /// Reads the section (a JSON object; members: "available"); none with `error` set to one line
    /// when it is not an object, a member has the wrong type or is unknown.
    static std::optional<VibrationSettings> Parse(const engine::OrderedJson& section, std::string& error);
};

}  // namespace sdk
