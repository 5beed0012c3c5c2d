#pragma once

namespace engine {

/// Hooks every engine module into the frame loop once, in the order the frame runs them, and puts
/// every process-wide state back as a fresh process has it.
class EngineModules {
public:
    /// A reset of one process-wide state outside the engine (a cache of the game, a stand-in's setting).
    using Reset = void (*)();

    /// Installs routines, tasks, tweens, web requests and the other per-frame modules.
    static void InstallAll();
    /// Hooks the routine scheduler alone into the frame loop (routines, fixed-step and end-of-frame phases).
    static void InstallRoutines();
    /// Registers the engine's component types and the picture and sound loaders bundles use.
    static void RegisterAll();

    /// Puts every engine-wide state back as a fresh process has it, then runs every added reset:
    /// routines, tasks, tweens and asset loads are dropped without completing, running web requests
    /// end as aborted; the scenes and their objects are destroyed; input, the interface's event system, time and the
    /// wall clock, the screen, the audio device (back to the built-in recording one), the preferences (an open store is saved and closed), the application's
    /// settings (package and data folders, version) and the log (listeners, console, file) go back to
    /// their defaults. Installed frame hooks, registered component types, loaders and resets stay.
    /// Tests, benchmarks and tools call it between runs; the game itself never does.
    static void ResetAll();
    /// Adds a reset that ResetAll runs after the scenes are gone, in the order added; the same
    /// function added again is kept once. Returns true, so a file can add the reset of the state it
    /// owns while the program starts: `const bool kReset = EngineModules::AddReset(&Cache::Clear);`.
    static bool AddReset(Reset reset);
};

}  // namespace engine
