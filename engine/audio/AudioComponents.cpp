/*
 * Binds the prefab field names of AudioSource to its getters and setters, so loaded values can
 * pass through the same clamping and change checks as calls from code. Renaming a string breaks
 * prefabs that use it.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Property<std::shared_ptr<AudioClip>>("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property<float>("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property<bool>("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Property<bool>("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property<bool>("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake);
}

}  // namespace engine
