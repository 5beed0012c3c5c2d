#pragma once

#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"

namespace engine {

/// Frees pictures and sounds that no live object uses any more. Assets are reference-counted (shared
/// pointers held by components); caches that keep derived data (textures, decoded sounds) register a
/// purger that drops what belongs to assets that are gone.
class UnusedAssets {
public:
    /// A purger drops cached data of dead assets and returns how many entries it freed.
    using Purger = std::function<std::size_t()>;

    /// Registers a purger; the returned id removes it.
    static std::uint64_t AddPurger(Purger purger);
    /// Removes a purger.
    static void RemovePurger(std::uint64_t id);
    /// Starts freeing; the operation completes at the end of the current frame (at once outside a frame).
    static std::shared_ptr<AsyncOperation> UnloadAsync();
    /// Frees now; returns the number of entries freed.
    static std::size_t UnloadNow();
};

}  // namespace engine
