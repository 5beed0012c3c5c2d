#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

/// Audio through SDL_mixer: each clip is decoded once into a chunk (cached by clip id) and each voice
/// plays on its own mixer channel, with the channel's volume carrying volume and mute. Looping is set
/// when a voice starts; turning it off lets the current pass finish, turning it on for a voice that
/// already plays takes effect at its next Play.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;

    /// Opens the audio output (44.1 kHz stereo unless told otherwise); false with an error line when
    /// no device can be opened. Opening an open device does nothing.
    bool Open(int frequency = 44100, int chunkSize = 1024);
    /// Stops every voice, frees the chunks and closes the output.
    void Close();
    /// True while the output is open.
    bool IsOpen() const { return mOpen; }

    Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    void SetVolume(Voice voice, float volume) override;
    void SetMute(Voice voice, bool mute) override;
    void SetLoop(Voice voice, bool loop) override;
    bool IsPlaying(Voice voice) const override;
    bool IsPaused(Voice voice) const override;
    double PlaybackTime(Voice voice) const override;

    /// Number of decoded clips held (for tests).
    int CachedClipCount() const { return static_cast<int>(mChunks.size()); }

private:
    struct VoiceState {
        int channel = -1;
        double length = -1;  // seconds, negative when unknown
        float volume = 1;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        std::uint64_t startTicks = 0;
        std::uint64_t pausedTicks = 0;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int FreeChannel();
    // The voice's state when it still owns its channel, else null.
    const VoiceState* Owned(Voice voice) const;
    void ApplyVolume(const VoiceState& v) const;
    double ElapsedSeconds(const VoiceState& v) const;

    bool mOpen = false;
    int mFrequency = 44100;
    int mBytesPerSecond = 0;
    std::unordered_map<std::uint64_t, Mix_Chunk*> mChunks;
    std::unordered_map<Voice, VoiceState> mVoices;
    std::vector<Voice> mChannelOwner;
    Voice mNextVoice = 1;
};

}  // namespace engine
