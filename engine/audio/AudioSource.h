#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// Plays one clip at a time on the current audio device. A muted source goes on playing silently,
/// so unmuting resumes where the sound is now. Disabling or destroying the source stops it; with
/// playOnAwake set it starts playing each time it becomes enabled and active.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    /// The clip played by Play (may be null).
    std::shared_ptr<AudioClip> Clip() const { return mClip; }
    /// Sets the clip; a different clip stops what is playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Volume 0..1.
    float Volume() const { return mVolume; }
    /// Sets the volume (clamped to 0..1), also for the sound playing now.
    void SetVolume(float volume);
    /// True when muted.
    bool Mute() const { return mMute; }
    /// Mutes or unmutes, also the sound playing now (which keeps playing).
    void SetMute(bool mute);
    /// True when the clip repeats.
    bool Loop() const { return mLoop; }
    /// Makes the clip repeat or end, also for the sound playing now.
    void SetLoop(bool loop);
    /// True when the source plays its clip when it becomes enabled and active.
    bool PlayOnAwake() const { return mPlayOnAwake; }
    /// Sets playOnAwake.
    void SetPlayOnAwake(bool playOnAwake) { mPlayOnAwake = playOnAwake; }

    /// Plays the clip from the start (restarting it if it plays already). Without a clip: a warning line.
    void Play();
    /// Stops playing.
    void Stop();
    /// Pauses the sound playing now; UnPause or Play continue or restart it.
    void Pause();
    /// Continues a paused sound.
    void UnPause();
    /// True while the clip plays (also when muted); false when stopped, paused or ended.
    bool IsPlaying() const;
    /// Position in seconds within the clip; 0 when nothing plays.
    double PlaybackTime() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The voice on the current device, or 0 when there is none (or the device was replaced).
    AudioDevice::Voice LiveVoice() const;

    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1;
    bool mMute = false;
    bool mLoop = false;
    bool mPlayOnAwake = true;
    AudioDevice::Voice mVoice = 0;
    std::uint64_t mDeviceSerial = 0;
};

}  // namespace engine
