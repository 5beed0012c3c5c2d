/*
 * Lets code anywhere drive one audio source through static calls, which go to the instance that
 * woke last and do nothing without one. The first call for a clip starts it, and later calls only
 * move its volume. The saved sound setting acts in two places: as a mute on the source and as a
 * bar to starting.
 */
#include "ui/FxSoundsController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::ui {

using game::GlobalGameData;

void FxSoundsController::Awake() {
    s_instance = this;
    mSettingsChanged = GlobalGameData::OnSettingsChangedEvent.Connect(this, &FxSoundsController::applySettings);
    // Applied once by hand, since the connection only reports later changes.
    applySettings();
}

void FxSoundsController::OnDestroy() {
    // Another instance may have taken the slot since, and it must stay registered.
    if (s_instance.Get() == this) s_instance = nullptr;
}

void FxSoundsController::applySettings() {
    if (engine::AudioSource* source = aSource.Get()) source->SetMute(!GlobalGameData::SoundsEnabled());
}

void FxSoundsController::PlaySound(SoundTypes needType, float volume) {
    if (FxSoundsController* controller = s_instance.Get()) controller->play(needType, volume);
}

void FxSoundsController::StopSound() {
    if (FxSoundsController* controller = s_instance.Get()) controller->stop();
}

void FxSoundsController::play(SoundTypes type, float volume) {
    engine::AudioSource* source = aSource.Get();
    if (!source) return;
    // Set ahead of the returns below, so the volume follows the caller even when nothing is
    // started.
    source->SetVolume(volume);
    const std::shared_ptr<engine::AudioClip> clip = type == SoundTypes::Noise ? noiseSound : nullptr;
    // The same clip goes on at the new volume: repeated calls fade it without restarting it.
    if (clip && source->Clip() == clip && source->IsPlaying()) return;
    if (!clip || !GlobalGameData::SoundsEnabled()) return;
    source->Stop();
    source->SetClip(clip);
    source->Play();
}

void FxSoundsController::stop() {
    if (engine::AudioSource* source = aSource.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
}

}  // namespace brenlow::ui
