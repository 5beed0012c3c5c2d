#pragma once

#include <functional>

namespace brenlow::game {

/// Tells listeners (the IQ meter) about right and wrong moves in a level. Handlers are keyed, so
/// removing and adding again never subscribes twice.
class IGameCorrectWrongMoveDispatcher {
public:
    /// A handler's identity, usually the subscriber's address.
    using Key = const void*;
    /// A handler.
    using Handler = std::function<void()>;

    virtual ~IGameCorrectWrongMoveDispatcher() = default;
    /// Subscribes to right moves.
    virtual void SubscribeOnGameCorrectMoveEvent(Key key, Handler handler) = 0;
    /// Unsubscribes from right moves.
    virtual void UnsubscribeOnGameCorrectMoveEvent(Key key) = 0;
    /// Subscribes to wrong moves.
    virtual void SubscribeOnGameWrongMoveEvent(Key key, Handler handler) = 0;
    /// Unsubscribes from wrong moves.
    virtual void UnsubscribeOnGameWrongMoveEvent(Key key) = 0;
};

}  // namespace brenlow::game
