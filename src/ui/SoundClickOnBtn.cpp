/*
 * Asks for the shared click sound on pointer down, without waiting for release.
 */
#include "ui/SoundClickOnBtn.h"

#include "ui/SoundsController.h"

namespace brenlow::ui {

void SoundClickOnBtn::OnPointerDown(engine::PointerEventData&) {
    SoundsController::PlaySound(SoundsController::SoundTypes::Click);
}

}  // namespace brenlow::ui
