#pragma once

#include <cstdint>

namespace levelgen {

/// A small deterministic random source (splitmix64) whose draws are the same on every platform and build,
/// unlike the standard distributions.
class Rng {
public:
    /// Seeds the stream.
    explicit Rng(std::uint64_t seed) : mState(seed) {}
    /// Next raw 64-bit value.
    std::uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [lo, hi).
    double Range(double lo, double hi);
    /// Uniform integer in [lo, hi] (inclusive).
    int Int(int lo, int hi);
    /// True with probability p.
    bool Chance(double p);
    /// A seed derived from a base seed and a stream number, for independent per-level streams.
    static std::uint64_t Derive(std::uint64_t base, std::uint64_t stream);

private:
    std::uint64_t mState;
};

}  // namespace levelgen
