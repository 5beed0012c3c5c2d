#pragma once

#include <utility>

#include "engine/events/Event.h"

namespace engine {

/// An event declared as a public field that only `Owner` raises: everybody subscribes to it as to
/// any Event (`area->OnDownEvent.Add(…)`), and Invoke and Clear are private to `Owner` (not to
/// classes derived from it). Move-only; moving takes the handlers along.
template <class Owner, class... Args>
class OwnedEvent final : public Event<Args...> {
public:
    OwnedEvent() = default;
    /// Takes over `other`'s handlers (connections follow them).
    OwnedEvent(OwnedEvent&& other) noexcept = default;
    /// Drops this event's handlers and takes over `other`'s.
    OwnedEvent& operator=(OwnedEvent&& other) noexcept = default;
    ~OwnedEvent() = default;

private:
    friend Owner;

    // Calls every handler subscribed when the raise starts (the rules are Event's).
    void Invoke(Args... args) const { this->Raise(std::forward<Args>(args)...); }
    void operator()(Args... args) const { this->Raise(std::forward<Args>(args)...); }
    // Removes every handler (a raise under way calls none of the rest).
    void Clear() { this->RemoveAll(); }
};

}  // namespace engine
