#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// One thing a RecordingAudioDevice saw: what happened to which voice of which clip, in which frame.
struct AudioEvent {
    /// What happened.
    enum class Kind { Play, Stop, Pause, Resume, Volume, Mute, Loop };
    /// What happened.
    Kind kind = Kind::Play;
    /// Time::FrameCount() when it happened.
    std::int64_t frame = 0;
    /// The voice it happened to.
    std::uint64_t voice = 0;
    /// Name of the voice's clip.
    std::string clip;
    /// The voice's volume after the event.
    float volume = 1;
    /// The voice's mute state after the event.
    bool mute = false;
    /// The voice's loop state after the event.
    bool loop = false;
};

/// Short lower-case name of an event kind ("play", "stop", ...), for logs and test messages.
const char* AudioEventKindName(AudioEvent::Kind kind);

}  // namespace engine
