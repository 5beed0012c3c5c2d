#pragma once

#include <functional>
#include <memory>

#include "game/LevelDiff.h"

namespace engine {
class GameObject;
}

namespace brenlow::services {

/// Where level scenes come from: the package's bundles or the download folder.
class IDLCLoader {
public:
    virtual ~IDLCLoader() = default;
    /// Hands the template object of the entry's scene (or null) to `complete`.
    virtual void LoadScene(const game::LevelDiff& levelDiff, std::function<void(engine::GameObject*)> complete) = 0;
    /// Makes sure the scene of `level` is on disk; `complete` runs when the level loop may go on.
    virtual void CheckNeedLoadSceneLogic(int level, std::function<void()> complete) = 0;
};

}  // namespace brenlow::services
