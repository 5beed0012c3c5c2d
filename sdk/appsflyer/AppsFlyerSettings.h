#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// How the desktop attribution SDK behaves: the "appsflyer" section of the SDK settings file
/// (`--sdk FILE`).
struct AppsFlyerSettings {
    /// Seconds from StartSDK to the service's answer.
    double startDelay = 0.1;

    /// Reads a section; none with `error` set to one line naming the first bad or unknown member.
    static std::optional<AppsFlyerSettings> Read(const engine::OrderedJson& section, std::string& error);
    /// The settings in use.
    static const AppsFlyerSettings& Current();
    /// Replaces the settings in use (the settings file, tests).
    static void SetCurrent(const AppsFlyerSettings& settings);
    /// Goes back to the defaults.
    static void ResetCurrent();
};

}  // namespace sdk
