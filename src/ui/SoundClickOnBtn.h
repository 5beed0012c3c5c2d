#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/IPointerDownHandler.h"

namespace brenlow::ui {

/// Plays the click sound the moment a finger goes down on its object.
class SoundClickOnBtn : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    /// Called by the event system.
    void OnPointerDown(engine::PointerEventData& eventData) override;
};

}  // namespace brenlow::ui
