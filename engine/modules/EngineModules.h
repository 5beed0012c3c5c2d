#pragma once

namespace engine {

/// Hooks every engine module into the frame loop once, in the order the frame runs them.
class EngineModules {
public:
    /// Installs routines, tasks, tweens, web requests and the other per-frame modules.
    static void InstallAll();
    /// Hooks the routine scheduler alone into the frame loop (routines, fixed-step and end-of-frame phases).
    static void InstallRoutines();
    /// Registers the engine's component types and the picture and sound loaders bundles use.
    static void RegisterAll();
};

}  // namespace engine
