#pragma once

#include <utility>

#include "engine/events/Event.h"

namespace engine {

/// The raising side of an event, kept by its owner. The owner holds it privately and hands out the
/// subscribe-only view (`Event<Args...>& OnThingEvent() { return mOnThingEvent; }`), so nobody else
/// can raise it. A public EventSource is for events anyone may raise on purpose (a widget's
/// `onClick`, which scripts and tests press). Move-only; moving takes the handlers along.
template <class... Args>
class EventSource final : public Event<Args...> {
public:
    EventSource() = default;
    /// Takes over `other`'s handlers (connections follow them).
    EventSource(EventSource&& other) noexcept = default;
    /// Drops this event's handlers and takes over `other`'s.
    EventSource& operator=(EventSource&& other) noexcept = default;
    ~EventSource() = default;

    /// Calls every handler subscribed when the raise starts (the rules are Event's).
    void Invoke(Args... args) const { this->Raise(std::forward<Args>(args)...); }
    /// Same as Invoke.
    void operator()(Args... args) const { this->Raise(std::forward<Args>(args)...); }
    /// Removes every handler (a raise under way calls none of the rest).
    void Clear() { this->RemoveAll(); }
};

}  // namespace engine
