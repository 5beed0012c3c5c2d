#include "services/ATTManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace brenlow::services {

ATTManager* ATTManager::s_instance = nullptr;

void ATTManager::Awake() {
    // The tracking prompt belongs to another platform: its popup and this manager go.
    if (engine::GameObject* popup = contextScreenPopup.Get()) engine::Destroy(popup);
    engine::Log::Info("[ATTManager] no tracking prompt on this platform; removed");
    engine::Destroy(GetGameObject());
}

void ATTManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void ATTManager::InitATT(std::function<void()> complete) {
    if (complete) complete();
}

void ATTManager::Init(std::function<void()> complete) {
    if (complete) complete();
}

}  // namespace brenlow::services
