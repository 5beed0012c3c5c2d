/*
 * Range and Value draw from one shared generator, so after SetSeed their results depend on the
 * order of calls.
 */
#include "engine/math/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Random::SetSeed(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int low, int high) {
    // An empty or one-value range returns without a draw, leaving the sequence where it was.
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high)(Engine());
}

double Random::Value() { return std::uniform_real_distribution<double>(0.0, 1.0)(Engine()); }

}  // namespace engine
