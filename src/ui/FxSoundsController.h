#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace brenlow::ui {

/// The effects channel: one looping sound (the stroke's noise) whose volume its caller moves from
/// call to call. The source is muted while sounds are off, and the sound does not start then.
class FxSoundsController : public engine::Behaviour {
public:
    /// The sounds it plays; the numbers are fixed.
    enum class SoundTypes { Noise = 0 };

    /// The live instance, or null.
    static FxSoundsController* instance() { return s_instance.Get(); }

    /// The source the effect plays on (looping is set on it).
    engine::Ref<engine::AudioSource> aSource;
    /// The stroke's noise.
    std::shared_ptr<engine::AudioClip> noiseSound;

    /// Sets the volume and, unless the source already plays that clip, starts `needType` from its
    /// beginning (nothing without a live instance).
    static void PlaySound(SoundTypes needType, float volume);
    /// Stops the effect and clears its clip.
    static void StopSound();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void play(SoundTypes type, float volume);
    void stop();
    void applySettings();

    static inline engine::Ref<FxSoundsController> s_instance;
    engine::EventConnection mSettingsChanged;
};

}  // namespace brenlow::ui
