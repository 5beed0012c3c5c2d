#pragma once

namespace brenlow {

/// When the consent popup is offered.
enum class GDPRShowTypes : int {
    OnGameStart = 0,    ///< at the start of the game
    OnFinishLevel = 1,  ///< after a solved level
};

}  // namespace brenlow
