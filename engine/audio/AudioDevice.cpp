#include "engine/audio/AudioDevice.h"

#include <atomic>

#include "engine/audio/RecordingAudioDevice.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> sNextSerial{1};
AudioDevice* sCurrent = nullptr;

RecordingAudioDevice& BuiltIn() {
    static RecordingAudioDevice device;
    return device;
}

}  // namespace

AudioDevice::AudioDevice() : mSerial(sNextSerial++) {}

AudioDevice::~AudioDevice() {
    if (sCurrent == this) sCurrent = nullptr;
}

AudioDevice& AudioDevice::Current() { return sCurrent ? *sCurrent : BuiltIn(); }

void AudioDevice::SetCurrent(AudioDevice* device) { sCurrent = device; }

}  // namespace engine
