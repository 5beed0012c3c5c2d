/*
 * Plays one clip through the current AudioDevice, holding at most one voice at a time. Settings
 * are stored here and passed on to a live voice, so they also apply to the next Play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().Stop(v);
}

// A voice id means something only to the device that issued it. After a device change the serials
// differ and the old id counts as no voice, so it cannot touch a stranger's voice.
AudioDevice::Voice AudioSource::LiveVoice() const {
    if (mVoice == 0 || AudioDevice::Current().Serial() != mDeviceSerial) return 0;
    return mVoice;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == mClip) return;
    Stop();
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinities become silence; 1.7 becomes 1.
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (volume == mVolume) return;
    mVolume = volume;
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetVolume(v, mVolume);
}

void AudioSource::SetMute(bool mute) {
    if (mute == mMute) return;
    mMute = mute;
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetMute(v, mMute);
}

void AudioSource::SetLoop(bool loop) {
    if (loop == mLoop) return;
    mLoop = loop;
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetLoop(v, mLoop);
}

void AudioSource::Play() {
    if (!mClip) {
        Log::Warning("[AudioSource] Play without a clip on \"" + GetGameObject()->Name() + "\"");
        return;
    }
    AudioDevice& device = AudioDevice::Current();
    if (AudioDevice::Voice v = LiveVoice()) device.Stop(v);
    // May be 0 when the device cannot play the clip, which LiveVoice then reports as no voice.
    mVoice = device.Play(mClip, mVolume, mMute, mLoop);
    mDeviceSerial = device.Serial();
}

void AudioSource::Stop() {
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().Stop(v);
    mVoice = 0;
}

void AudioSource::Pause() {
    // mVoice is kept, so UnPause can resume the same voice.
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetPaused(v, true);
}

void AudioSource::UnPause() {
    if (AudioDevice::Voice v = LiveVoice()) AudioDevice::Current().SetPaused(v, false);
}

bool AudioSource::IsPlaying() const {
    const AudioDevice::Voice v = LiveVoice();
    return v != 0 && AudioDevice::Current().IsPlaying(v);
}

double AudioSource::PlaybackTime() const {
    const AudioDevice::Voice v = LiveVoice();
    return v != 0 ? AudioDevice::Current().PlaybackTime(v) : 0.0;
}

void AudioSource::OnEnable() {
    // Runs on every enable, and since OnDisable drops the voice, the clip restarts from its
    // beginning.
    if (mPlayOnAwake && mClip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
