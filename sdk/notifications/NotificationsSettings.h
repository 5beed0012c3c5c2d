#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// How the desktop local-notification service behaves: the "notifications" section of the SDK
/// settings file (`--sdk FILE`).
struct NotificationsSettings {
    /// Whether the player allows the game's notifications; without it no channel is registered and
    /// nothing is posted.
    bool permission = true;

    /// Reads a section; none with `error` set to one line naming the first bad or unknown member.
    static std::optional<NotificationsSettings> Read(const engine::OrderedJson& section, std::string& error);
    /// The settings in use.
    static const NotificationsSettings& Current();
    /// Replaces the settings in use (the settings file, tests).
    static void SetCurrent(const NotificationsSettings& settings);
    /// Goes back to the defaults.
    static void ResetCurrent();
};

}  // namespace sdk
