#pragma once

#include <optional>
#include <vector>

#include "ScenarioHooks.h"
#include "engine/math/Math.h"

namespace brenlow::game {
class GameSceneManager;
}

namespace quarrow {

/// The scenario driver's questions answered from the running game: the level, the hint count, whether
/// the level scene takes strokes, the strokes that solve or miss the level on screen, and the music.
class GameHooks {
public:
    /// Sets every hook the game can answer.
    static void Fill(ScenarioHooks& hooks);
    /// The level scene being played: the one taking strokes, else the last one set up; null without one.
    static brenlow::game::GameSceneManager* CurrentScene();
    /// True while the current level scene exists and takes strokes, and the play controller (when the
    /// game has one) plays its level: a scene set up for a level that has not been started yet (the
    /// curtain still lifting) does not count.
    static bool LevelAcceptsStrokes();
    /// Screen points (pixels, bottom-left) of the current scene's hint route in order; empty without a scene.
    static std::vector<engine::Vector2> SolveStroke();
    /// Screen points of a wrong stroke as a player makes one: a small wiggle inside the allowed region
    /// that leaves at least one target untouched, then straight out of the region by its nearest edge
    /// (checked against the colliders), so it shows where it left and what it missed; empty when the
    /// scene offers no such place.
    static std::vector<engine::Vector2> MissStroke();
    /// The music controller's source as the player hears it; none without a music controller.
    static std::optional<ScenarioHooks::MusicState> Music();
};

}  // namespace quarrow
