#pragma once

#include <string>

namespace quarrow {

/// Brings the game into the launcher: component registration, the build settings (with the
/// launcher's --settings overrides), the two scenes, and the start-up scene loaded.
class GameBoot {
public:
    /// Registers, loads the settings and loads the start-up scene; false (with one error line) when
    /// the settings cannot be used, in which case the game is not started.
    static bool Start(const std::string& settingsOverrideFile);
    /// Ends the game's work before the process exits: running routines and tasks, and the scenes.
    static void Stop();
    /// Registers every game component type and both scenes (idempotent).
    static void RegisterAll();
    /// Tells the web requests which file:// folders of the build settings (content server, probe)
    /// stand for remote machines, so that `net off` takes them away too.
    static void MarkRemoteFolders();
};

}  // namespace quarrow
