#pragma once

namespace brenlow::game {

/// The role of an item in a level scene; the numbers are fixed.
enum class ItemTypes : int {
    Game = 0,
    Animation = 1,
    MainCollider = 2,
    GameCollider = 3,
    HintPoint = 4,
};

}  // namespace brenlow::game
