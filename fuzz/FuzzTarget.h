#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quarrow::fuzz {

/// One fuzz target: a parser of outside input driven with arbitrary bytes. Run returns 0; it aborts
/// only when the code under test breaks a promise (a crash, a sanitizer report, a broken invariant).
struct FuzzTarget {
    /// The name in fuzz/targets.txt and of the fuzz program ("fuzz_<name>").
    std::string_view Name;
    /// Once per process, before the first input (quiet logging, registries).
    void (*Setup)();
    /// One input.
    int (*Run)(const std::uint8_t* data, std::size_t size);
};

/// Every target, in the order of fuzz/targets.txt.
const std::vector<FuzzTarget>& AllTargets();
/// The target of that name, or null.
const FuzzTarget* FindTarget(std::string_view name);

/// Aborts with one line on standard error when `condition` is false: an invariant the target checks.
void Require(bool condition, const char* what);

}  // namespace quarrow::fuzz
