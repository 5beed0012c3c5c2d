#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// How the desktop remote-analytics SDK behaves: the "firebase" section of the SDK settings file
/// (`--sdk FILE`).
struct FirebaseSettings {
    /// Whether the dependency check finds the SDK usable on this device.
    bool usable = true;
    /// Seconds the dependency check takes.
    double checkDelay = 0.2;

    /// Reads a section; none with `error` set to one line naming the first bad or unknown member.
    static std::optional<FirebaseSettings> Read(const engine::OrderedJson& section, std::string& error);
    /// The settings in use.
    static const FirebaseSettings& Current();
    /// Replaces the settings in use (the settings file, tests).
    static void SetCurrent(const FirebaseSettings& settings);
    /// Goes back to the defaults.
    static void ResetCurrent();
};

}  // namespace sdk
