#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

/// Where audio sources play: the SDL_mixer device in the window, a recording device when headless.
/// A voice is one playing instance of a clip; ids are never reused by a device, 0 means none.
/// Every operation on an unknown or finished voice does nothing.
class AudioDevice {
public:
    /// Id of a voice.
    using Voice = std::uint64_t;

    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Starts the clip from its beginning; returns the new voice, or 0 when it cannot play (logged).
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop) = 0;
    /// Stops a voice for good.
    virtual void Stop(Voice voice) = 0;
    /// Pauses (true) or resumes (false) a voice.
    virtual void SetPaused(Voice voice, bool paused) = 0;
    /// Sets a voice's volume (0..1).
    virtual void SetVolume(Voice voice, float volume) = 0;
    /// Mutes or unmutes a voice; a muted voice goes on playing silently.
    virtual void SetMute(Voice voice, bool mute) = 0;
    /// Makes a voice loop or end at the clip's end.
    virtual void SetLoop(Voice voice, bool loop) = 0;
    /// True while the voice plays (muted or not); false once paused, stopped or ended.
    virtual bool IsPlaying(Voice voice) const = 0;
    /// True while the voice is paused.
    virtual bool IsPaused(Voice voice) const = 0;
    /// Position in seconds within the clip (0 for unknown voices).
    virtual double PlaybackTime(Voice voice) const = 0;

    /// Unique number of this device object, so holders of voices can tell a replaced device.
    std::uint64_t Serial() const { return mSerial; }

    /// How many started clips the device remembers.
    static constexpr std::size_t kRecentStarts = 50;
    /// The clip names of the last kRecentStarts voices started, oldest first.
    std::vector<std::string> RecentStarts() const;
    /// Forgets the started clips.
    void ClearRecentStarts();

    /// The device audio sources use: the one set last, or a built-in recording device.
    static AudioDevice& Current();
    /// Makes `device` current (null: back to the built-in recording device). A device that is
    /// destroyed while current gives way to the built-in one.
    static void SetCurrent(AudioDevice* device);
    /// Back to the built-in recording device, with its record and its started clips forgotten (the
    /// engine's reset).
    static void Reset();

protected:
    /// Implementations call this for every voice they start.
    void NoteStarted(const AudioClip& clip);

private:
    std::uint64_t mSerial;
    // A ring of clip names: written in place, so starting a sound allocates nothing for short names.
    std::array<std::string, kRecentStarts> mRecent;
    std::size_t mRecentNext = 0;
    std::size_t mRecentCount = 0;
};

}  // namespace engine
