/*
 * Steps one 64-bit state per draw and mixes it into the result, so a seed and the order of calls
 * decide every value.
 */
#include "content/levelgen/Rng.h"

namespace levelgen {

std::uint64_t Rng::Next() {
    std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so 1.0 is out of reach.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

int Rng::Int(int lo, int hi) {
    // This case uses up no draw.
    if (hi <= lo) return lo;
    std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
}

bool Rng::Chance(double p) { return Uniform() < p; }

std::uint64_t Rng::Derive(std::uint64_t base, std::uint64_t stream) {
    Rng r(base ^ (stream * 0xD1B54A32D192ED03ull));
    r.Next();
    return r.Next();
}

}  // namespace levelgen
