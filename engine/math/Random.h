#pragma once

#include <cstdint>

namespace engine {

/// The one source of random draws for the game and the stand-ins. Unseeded it starts from the
/// platform's entropy; a seed (the launcher's --seed) makes every draw of a run repeat exactly.
class Random {
public:
    /// Restarts the sequence from `seed`.
    static void SetSeed(std::uint64_t seed);
    /// A whole number in [low, high] (both included); low when high < low.
    static int Range(int low, int high);
    /// A number in [0, 1).
    static double Value();
};

}  // namespace engine
