#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

/// Audio through SDL_mixer: each short clip is decoded once into a chunk (cached by clip id) and each
/// voice plays on its own mixer channel, with the channel's volume carrying volume and mute. A clip of
/// kStreamSeconds or more (the music) is streamed instead: SDL_mixer's music stream decodes it as it
/// plays, so starting it costs no decode on the caller's frame; one stream plays at a time and a new one
/// replaces it. Looping is set when a voice starts; turning it off lets the current pass finish,
/// turning it on for a voice that already plays takes effect at its next Play.
class SdlAudioDevice : public AudioDevice {
public:
    /// Clips of a known length of at least this many seconds play streamed.
    static constexpr double kStreamSeconds = 8.0;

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

    /// Number of clips held, decoded or opened for streaming (for tests).
    int CachedClipCount() const { return static_cast<int>(mChunks.size() + mStreams.size()); }
    /// The voice playing as the stream, or 0.
    Voice StreamVoice() const { return mStreamVoice; }

private:
    struct VoiceState {
        bool stream = false;  // plays as the music stream, not on a channel
        std::uint64_t clip = 0;
        int channel = -1;
        double length = -1;  // seconds, negative when unknown
        float volume = 1;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        std::uint64_t startTicks = 0;
        std::uint64_t pausedTicks = 0;
    };
    struct Stream {
        Mix_Music* music = nullptr;
        std::shared_ptr<AudioClip> clip;  // a stream over bytes reads them while it plays
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    Mix_Music* StreamFor(const std::shared_ptr<AudioClip>& clip);
    Voice PlayStream(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop);
    int FreeChannel();
    // The voice's state when it still owns its channel, else null.
    const VoiceState* Owned(Voice voice) const;
    void ApplyVolume(const VoiceState& v) const;
    // True while the mixer still plays the voice's channel or stream.
    bool Sounding(const VoiceState& v) const;
    double ElapsedSeconds(const VoiceState& v) const;

    bool mOpen = false;
    int mFrequency = 44100;
    int mBytesPerSecond = 0;
    std::unordered_map<std::uint64_t, Mix_Chunk*> mChunks;
    std::unordered_map<std::uint64_t, Stream> mStreams;
    Voice mStreamVoice = 0;
    std::unordered_map<Voice, VoiceState> mVoices;
    std::vector<Voice> mChannelOwner;
    Voice mNextVoice = 1;
};

}  // namespace engine
