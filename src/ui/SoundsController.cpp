/*
 * Plays short interface sounds on a single source through a static entry point. Awake makes the
 * component the instance PlaySound uses and subscribes it to settings changes, which mute or
 * unmute the source. Without an instance or a source a request is dropped.
 */
#include "ui/SoundsController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::ui {

using game::GlobalGameData;

void SoundsController::Awake() {
    s_instance = this;
    mSettingsChanged = GlobalGameData::OnSettingsChangedEvent.Connect(this, &SoundsController::applySettings);
    // Applies the stored setting now rather than at the first change.
    applySettings();
}

void SoundsController::OnDestroy() {
    // A controller that woke later has already taken the place, so only the current instance
    // clears it.
    if (s_instance.Get() == this) s_instance = nullptr;
}

void SoundsController::applySettings() {
    if (engine::AudioSource* source = aSource.Get()) source->SetMute(!GlobalGameData::SoundsEnabled());
}

std::shared_ptr<engine::AudioClip> SoundsController::ClipFor(SoundTypes type) const {
    switch (type) {
        case SoundTypes::Click: return clickSound;
        case SoundTypes::Win: return winSound;
        case SoundTypes::Wrong: return wrongSound;
        case SoundTypes::Pop: return popSound;
        case SoundTypes::Whoosh: return whooshSound;
    }
    return nullptr;
}

void SoundsController::PlaySound(SoundTypes needType) {
    if (SoundsController* controller = s_instance.Get()) controller->play(needType);
}

void SoundsController::play(SoundTypes type) {
    engine::AudioSource* source = aSource.Get();
    if (!source) return;
    // Comes before the checks below, so a request without a clip still cuts off the sound under
    // way.
    source->Stop();
    std::shared_ptr<engine::AudioClip> clip = ClipFor(type);
    // A muted sound would start unheard and be over before sounds could come back on: start none.
    if (!clip || !GlobalGameData::SoundsEnabled()) return;
    source->SetClip(std::move(clip));
    source->Play();
}

}  // namespace brenlow::ui
