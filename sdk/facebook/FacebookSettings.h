#pragma once

#include <optional>
#include <string>

#include "engine/json/JsonRecord.h"

namespace sdk {

/// How the desktop social SDK behaves: the "facebook" section of the SDK settings file (`--sdk FILE`).
struct FacebookSettings {
    /// How an initialisation ends.
    enum class Start {
        Ok = 0,     ///< it succeeds
        Fail = 1,   ///< it ends without the SDK initialised
        Never = 2,  ///< it never ends
    };

    /// How every initialisation ends.
    Start start = Start::Ok;
    /// Seconds from Init to its end.
    double startDelay = 0.3;
    /// Seconds after a successful start at which the SDK covers the game with its own interface; < 0: never.
    double overlayAt = -1;
    /// Seconds the SDK's interface stays over the game.
    double overlayFor = 2;

    /// Reads a section; none with `error` set to one line naming the first bad or unknown member.
    static std::optional<FacebookSettings> Read(const engine::OrderedJson& section, std::string& error);
    /// The settings in use.
    static const FacebookSettings& Current();
    /// Replaces the settings in use (the settings file, tests).
    static void SetCurrent(const FacebookSettings& settings);
    /// Goes back to the defaults.
    static void ResetCurrent();
};

}  // namespace sdk
