#pragma once

#include <functional>
#include <memory>

#include "game/state/LevelDiff.h"

namespace engine {
class PrefabAsset;
}

namespace brenlow::services {

/// Where level scenes come from: the package's bundles or the download folder.
class IDLCLoader {
public:
    virtual ~IDLCLoader() = default;
    /// Receives the template of a scene, or null; the caller instantiates it.
    using SceneCallback = std::function<void(std::shared_ptr<engine::PrefabAsset> scene)>;

    /// Opens the entry's scene bundle (the package's or the downloaded one) and hands its template, or
    /// null, to `complete`, exactly once.
    virtual void LoadScene(const game::LevelDiff& levelDiff, SceneCallback complete) = 0;
    /// Makes sure the scene of `level` is on disk; `complete` runs when the level loop may go on.
    virtual void CheckNeedLoadSceneLogic(int level, std::function<void()> complete) = 0;
};

}  // namespace brenlow::services
