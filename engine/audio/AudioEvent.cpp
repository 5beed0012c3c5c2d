/*
 * Maps each recorded audio event kind to a fixed string literal, which callers need not free.
 */
#include "engine/audio/AudioEvent.h"

namespace engine {

const char* AudioEventKindName(AudioEvent::Kind kind) {
    switch (kind) {
        case AudioEvent::Kind::Play: return "play";
        case AudioEvent::Kind::Stop: return "stop";
        case AudioEvent::Kind::Pause: return "pause";
        case AudioEvent::Kind::Resume: return "resume";
        case AudioEvent::Kind::Volume: return "volume";
        case AudioEvent::Kind::Mute: return "mute";
        case AudioEvent::Kind::Loop: return "loop";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "?";
}

}  // namespace engine
