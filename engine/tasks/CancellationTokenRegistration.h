#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class CancellationState;

/// Names one callback registered on a cancellation token. Dropping it leaves the callback registered
/// (the token's owner decides when to let go); `Unregister` removes it. It does not keep the token's
/// state alive.
class CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    /// A registration of callback `id` on `state` (engine internals).
    CancellationTokenRegistration(std::weak_ptr<CancellationState> state, std::uint64_t id);

    /// Removes the callback if it has not run yet; true if it was removed.
    bool Unregister();
    /// True while this names a callback that is still waiting.
    bool IsRegistered() const;

private:
    std::weak_ptr<CancellationState> mState;
    std::uint64_t mId = 0;
};

}  // namespace engine
