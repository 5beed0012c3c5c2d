#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace quarrow {

/// What the scenario driver asks of the game. Each hook is set by the game's wiring; a command whose
/// hook is missing fails with a clear line instead of guessing.
struct ScenarioHooks {
    /// The background music as the player hears it.
    struct MusicState {
        std::string clip;      ///< the music's clip name; empty without one
        bool playing = false;  ///< the music plays (heard or muted)
        bool muted = false;    ///< it plays unheard (music off, or an ad on screen)
    };


    /// The current level number.
    std::function<int()> currentLevel;
    /// True while the level scene accepts strokes.
    std::function<bool()> levelAcceptsStrokes;
    /// Screen points (pixels, bottom-left origin) along the current level's hint route, in order.
    std::function<std::vector<engine::Vector2>()> solveStroke;
    /// Screen points of a stroke inside the allowed region that misses at least one target.
    std::function<std::vector<engine::Vector2>()> missStroke;
    /// The hint count.
    std::function<int()> hintCount;
    /// The background music; empty while the game has no music.
    std::function<std::optional<MusicState>()> musicState;
};

}  // namespace quarrow
