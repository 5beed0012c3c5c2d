#pragma once

namespace brenlow::game {

/// What a cohort draw did to one entry of the player's cohort groups.
enum class CohortGroupChangeTypes : int {
    Added = 0,    ///< the entry was drawn and is now the player's
    Removed = 1,  ///< the entry was the player's until this draw
};

}  // namespace brenlow::game
