#pragma once

namespace engine {

/// The engine's bundle cache. Bundle requests wait until it reports ready, which it does once the
/// persistent data folder is usable.
class BundleCache {
public:
    /// True when bundle requests may start.
    static bool IsReady();
};

}  // namespace engine
