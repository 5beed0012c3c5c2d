#pragma once

#include <memory>

namespace engine {

/// One subscription made by Event::Connect; removes it when destroyed (or on Disconnect), so a member
/// that subscribes for its holder's whole life needs no unsubscribe of its own. Safe to outlive the
/// event (it then does nothing). Move-only.
///
/// Assigning a connection drops the one held before. Connect leaves an identity that is already
/// subscribed alone and returns an empty connection, so re-subscribing the same identity is
/// Disconnect first, then Connect.
class EventConnection {
public:
    /// Removes the subscription from the event's list; true if it was still there.
    using RemoveFn = bool (*)(const std::shared_ptr<void>& list, const void* entry);
    /// Tells whether the subscription is still in the list.
    using ContainsFn = bool (*)(const std::shared_ptr<void>& list, const void* entry);

    /// Connected to nothing.
    EventConnection() = default;
    /// A connection to `entry` in `list` (made by Event::Connect).
    EventConnection(std::weak_ptr<void> list, std::weak_ptr<void> entry, RemoveFn remove, ContainsFn contains)
        : mList(std::move(list)), mEntry(std::move(entry)), mRemove(remove), mContains(contains) {}
    ~EventConnection() { Disconnect(); }
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    /// Takes over `other`'s subscription.
    EventConnection(EventConnection&& other) noexcept { Swap(other); }
    /// Drops this subscription and takes over `other`'s.
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            Swap(other);
        }
        return *this;
    }

    /// Removes the subscription now; true if it was still subscribed.
    bool Disconnect() {
        // The entry is held while it is compared, so a new entry at a reused address is never mistaken for it.
        std::shared_ptr<void> list = mList.lock();
        std::shared_ptr<void> entry = mEntry.lock();
        const bool removed = list && entry && mRemove && mRemove(list, entry.get());
        mList.reset();
        mEntry.reset();
        return removed;
    }
    /// True while the subscription is in the event's list.
    bool Connected() const {
        std::shared_ptr<void> list = mList.lock();
        std::shared_ptr<void> entry = mEntry.lock();
        return list && entry && mContains && mContains(list, entry.get());
    }

private:
    void Swap(EventConnection& other) noexcept {
        mList.swap(other.mList);
        mEntry.swap(other.mEntry);
        std::swap(mRemove, other.mRemove);
        std::swap(mContains, other.mContains);
    }

    std::weak_ptr<void> mList;
    std::weak_ptr<void> mEntry;
    RemoveFn mRemove = nullptr;
    ContainsFn mContains = nullptr;
};

}  // namespace engine
