#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEvent.h"

namespace engine {

/// A device without sound: it records every play, stop, pause, volume, mute and loop change with the
/// frame number and clip name, and plays on the engine's unscaled time, so a non-looping clip stops
/// playing once its length has passed (a clip of unknown length plays until stopped).
class RecordingAudioDevice : public AudioDevice {
public:
    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    void SetMute(Voice voice, bool mute) override;
    void SetLoop(Voice voice, bool loop) override;
    bool IsPlaying(Voice voice) const override;
    bool IsPaused(Voice voice) const override;
    double PlaybackTime(Voice voice) const override;

    /// Everything recorded, oldest first.
    const std::vector<AudioEvent>& Events() const { return mEvents; }
    /// Forgets the record (voices keep playing).
    void ClearEvents() { mEvents.clear(); }
    /// Number of recorded events of a kind, for one clip name or (empty) for every clip.
    int Count(AudioEvent::Kind kind, const std::string& clip = {}) const;
    /// Names of the clips of every voice playing now, oldest voice first.
    std::vector<std::string> PlayingClips() const;

private:
    struct VoiceState {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        double startTime = 0;   // unscaled time the clip's start lines up with
        double pausedAt = 0;    // unscaled time the pause began
    };
    const VoiceState* Find(Voice voice) const;
    VoiceState* Find(Voice voice);
    double Elapsed(const VoiceState& v) const;
    bool Ended(const VoiceState& v) const;
    void Record(AudioEvent::Kind kind, Voice voice, const VoiceState& v);
    void Prune();

    std::map<Voice, VoiceState> mVoices;
    std::vector<AudioEvent> mEvents;
    Voice mNextVoice = 1;
};

}  // namespace engine
