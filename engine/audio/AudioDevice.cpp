#include "engine/audio/AudioDevice.h"

#include <atomic>

#include "engine/audio/RecordingAudioDevice.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> sNextSerial{1};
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

}  // namespace engine
