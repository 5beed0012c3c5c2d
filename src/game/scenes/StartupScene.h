#pragma once

#include <string_view>

namespace brenlow::game {

/// The start-up scene: the pre-start screen, which loads the main scene on its first frame.
class StartupScene {
public:
    /// The scene's name.
    static constexpr std::string_view Name = "startup";
    /// Builds the scene's objects (a scene builder for SceneManager).
    static void Build();
};

}  // namespace brenlow::game
