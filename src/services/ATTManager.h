#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace brenlow::services {

/// The tracking-permission prompt. This platform has none: when created, the manager removes its
/// context popup and itself, and its operations complete at once.
class ATTManager : public engine::Behaviour {
public:
    /// Stored (1) once the player pressed "next" on the tracking context popup.
    static constexpr const char* SAVEDATA_ATT_NEXT_CLICKED = "savedata_attcontext_next_clicked";

    /// The object of the tracking context popup.
    engine::Ref<engine::GameObject> contextScreenPopup;

    /// The live instance, or null (always null once created on this platform).
    static ATTManager* s_instance;

    /// Nothing to ask on this platform: `complete` runs at once.
    static void InitATT(std::function<void()> complete);
    /// Nothing to start on this platform: `complete` runs at once.
    void Init(std::function<void()> complete);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace brenlow::services
