#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// The vibration stand-in's behaviour: the "vibration" section of the SDK settings (`--sdk FILE`).
struct VibrationSettings {
    bool available = true;  ///< whether the device has a vibrator

    /// Reads the section (members: "available"); none with `error` set to one line when it is not an
    /// object, a member is malformed or unknown.
    static std::optional<VibrationSettings> Read(const engine::OrderedJson& section, std::string& error);
    /// The settings in use.
    static const VibrationSettings& Current();
    /// Replaces the settings in use.
    static void SetCurrent(const VibrationSettings& settings);
    /// Back to the defaults.
    static void ResetCurrent();
};

}  // namespace sdk
