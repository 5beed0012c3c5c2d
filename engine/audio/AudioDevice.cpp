/*
 * Keeps the process-wide choice of audio device and each device's ring of recently started clip
 * names.
 */
#include "engine/audio/AudioDevice.h"

#include <atomic>

#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> sNextSerial{1};
// Not owned: the caller of SetCurrent keeps the device alive, and its destructor clears this
// pointer.
AudioDevice* sCurrent = nullptr;

// Never destroyed: sources that outlive static destruction at exit may still ask for it.
RecordingAudioDevice& BuiltIn() {
    static RecordingAudioDevice* device = new RecordingAudioDevice();
    return *device;
}

}  // namespace

AudioDevice::AudioDevice() : mSerial(sNextSerial++) {}

AudioDevice::~AudioDevice() {
    if (sCurrent == this) sCurrent = nullptr;
}

AudioDevice& AudioDevice::Current() { return sCurrent ? *sCurrent : BuiltIn(); }

void AudioDevice::SetCurrent(AudioDevice* device) { sCurrent = device; }

void AudioDevice::Reset() {
    sCurrent = nullptr;
    BuiltIn().ClearEvents();
    BuiltIn().ClearRecentStarts();
}

void AudioDevice::NoteStarted(const AudioClip& clip) {
    mRecent[mRecentNext] = clip.Name();
    // Wraps to 0 after the last place, so once the ring is full each start overwrites the oldest
    // name.
    mRecentNext = (mRecentNext + 1) % kRecentStarts;
    if (mRecentCount < kRecentStarts) ++mRecentCount;
}

std::vector<std::string> AudioDevice::RecentStarts() const {
    std::vector<std::string> out;
    out.reserve(mRecentCount);
    // Steps back from the write position to the oldest name; adding kRecentStarts first keeps the
    // unsigned subtraction from wrapping. With next 3 and count 50 the result is 3.
    const std::size_t first = (mRecentNext + kRecentStarts - mRecentCount) % kRecentStarts;
    for (std::size_t i = 0; i < mRecentCount; ++i) out.push_back(mRecent[(first + i) % kRecentStarts]);
    return out;
}

void AudioDevice::ClearRecentStarts() {
    mRecentNext = 0;
    mRecentCount = 0;
}

}  // namespace engine
