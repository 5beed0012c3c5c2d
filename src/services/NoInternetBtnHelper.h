#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"

namespace engine {
class Button;
}

namespace brenlow::services {

/// Put on a button that needs the network: a finger down on it while offline slides in the
/// no-connection panel (ignoring the panel's spacing).
class NoInternetBtnHelper : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    /// The button on the same object (found when created if not set).
    engine::Ref<engine::Button> btn;

    void OnPointerDown(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
};

}  // namespace brenlow::services
