#pragma once

namespace brenlow::game {

/// Whether a level is being played; the number is stored with the saved game.
enum class GameStates : int {
    InGame = 0,  ///< a level is being played
    Other = 1,   ///< anything else
};

}  // namespace brenlow::game
