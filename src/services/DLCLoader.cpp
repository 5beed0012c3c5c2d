#include "services/DLCLoader.h"

namespace brenlow::services {

DLCLoader* DLCLoader::sInstance = nullptr;

void DLCLoader::Awake() { sInstance = this; }

void DLCLoader::OnDestroy() {
    if (sInstance == this) sInstance = nullptr;
}

void DLCLoader::LoadScene(const game::LevelDiff& /*levelDiff*/, std::function<void(engine::GameObject*)> complete) {
    if (complete) complete(nullptr);
}

void DLCLoader::CheckNeedLoadSceneLogic(int /*level*/, std::function<void()> complete) {
    if (complete) complete();
}

void DLCLoader::ShowFakeLock(std::function<void()> onHideComplete) {
    if (onHideComplete) onHideComplete();
}

}  // namespace brenlow::services
