#pragma once

#include <functional>
#include <memory>

#include "engine/tasks/CancellationTokenRegistration.h"

namespace engine {

class CancellationState;

/// A read-only view of a CancellationTokenSource. Cheap to copy; safe to keep after the source is gone.
class CancellationToken {
public:
    /// The token that is never canceled (same as CancellationToken::None).
    CancellationToken() = default;
    /// A token on `state` (engine internals; use CancellationTokenSource::Token).
    explicit CancellationToken(std::shared_ptr<CancellationState> state);

    /// The token that is never canceled.
    static const CancellationToken None;

    /// True once the source requested cancellation. May be read from any thread.
    bool IsCancellationRequested() const;
    /// False for None and for a token whose source is gone without canceling.
    bool CanBeCanceled() const;
    /// Registers `callback` to run on the main thread when cancellation is requested. If it already
    /// was, the callback runs at once, inside this call. On None or a token whose source is gone the
    /// callback is dropped and an empty registration comes back.
    CancellationTokenRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<CancellationState> mState;
};

inline const CancellationToken CancellationToken::None{};

}  // namespace engine
