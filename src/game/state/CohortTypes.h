#pragma once

namespace brenlow::game {

/// A player's cohort in an A/B test; the numbers are stored and drawn as they are.
enum class CohortTypes : int {
    B = 0,    ///< reads the B variants of the tested group
    C = 1,    ///< reads the C variants of the tested group
    A = 100,  ///< control: reads the base values
};

}  // namespace brenlow::game
