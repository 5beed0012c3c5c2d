#pragma once

#include <string_view>

namespace brenlow::game {

/// The main scene: every long-lived service object under the wiring root, and the interface canvas.
class MainScene {
public:
    /// The scene's name.
    static constexpr std::string_view Name = "main";
    /// Builds the scene's objects (a scene builder for SceneManager).
    static void Build();
};

}  // namespace brenlow::game
