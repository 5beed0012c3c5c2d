#pragma once

namespace engine {

/// Hooks the interface into the frame: the event system runs in the Input phase (after engine::Input
/// has applied the frame's pointer events) and the canvases become the render pipeline's canvas collector.
class UI {
public:
    /// Installs the hooks (again: no effect). Components are registered by RegisterUIComponents.
    static void Install();
    /// Removes the hooks and the collector.
    static void Uninstall();
    /// Feeds this frame's pointer events from engine::Input to the current event system.
    static void ProcessInput();
};

}  // namespace engine
