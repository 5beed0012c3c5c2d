#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace brenlow::game {

/// Whether a level scene's template can be played at all: its scene manager has a positive size and
/// its allowed region has a collider that encloses something. Checked when the scene is loaded,
/// before anything of it is made, so a broken scene is one line instead of a level nobody can solve.
class LevelSceneCheck {
public:
    LevelSceneCheck() = delete;
    /// "" when the template rooted at `root` can be played; otherwise one line saying what is wrong.
    static std::string Problem(const engine::GameObject& root);
};

}  // namespace brenlow::game
