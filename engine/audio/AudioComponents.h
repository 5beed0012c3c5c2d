#pragma once

namespace engine {

/// Registers AudioSource with its prefab fields: clip (asset), volume, mute, loop, playOnAwake (again: replaces).
void RegisterAudioComponents();

}  // namespace engine
