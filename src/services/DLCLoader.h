#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "services/IDLCLoader.h"

namespace brenlow::services {

/// The downloadable-scene loader as far as the level loop needs it. Until downloads are built every
/// scene counts as present: the download check and the connectivity lock complete at once, and no
/// template object is handed out (the play controller then plays nothing).
class DLCLoader : public engine::Behaviour, public IDLCLoader {
public:
    /// The live instance, or null.
    static DLCLoader* sInstance;

    /// Hands null to `complete` at once: no bundle source yet.
    void LoadScene(const game::LevelDiff& levelDiff, std::function<void(engine::GameObject*)> complete) override;
    /// Calls `complete` at once: no scene needs fetching yet.
    void CheckNeedLoadSceneLogic(int level, std::function<void()> complete) override;
    /// The connectivity lock of each level pass; calls `onHideComplete` at once until the network
    /// watch and its lock screen exist.
    static void ShowFakeLock(std::function<void()> onHideComplete);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace brenlow::services
