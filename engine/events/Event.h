#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/EventConnection.h"
#include "engine/log/Log.h"

namespace engine {

/// The subscribe side of a multicast event: what everybody but the event's owner sees. It has no
/// Invoke: only the owner raises, through the EventSource it keeps (privately, handing out this
/// view as `Event<Args...>&`) or the OwnedEvent it declares (a public field only that class raises).
/// An Event cannot be made on its own, only as one of those two.
///
/// Every handler has an identity: an object with one of its member functions, or an explicit key (a
/// `const void*`, usually the subscriber's `this` or the address of one of its fields). Adding an
/// identity that is already subscribed keeps the one subscription, so "remove, then add" — and even
/// a repeated add — never subscribes twice.
///
/// A raise calls the handlers in subscription order over a snapshot of the list (copy-on-write; the
/// list is replaced, never edited in place), so a handler may add or remove handlers, itself
/// included, while the event is raised:
///   - a handler added during a raise is first called by the next raise;
///   - a handler removed during a raise (by Remove or through its EventConnection) is not called for
///     the rest of that raise, even though the snapshot still holds it (a removed handler must not be
///     called after its owner let go of it; this is stricter than C#-style delegate lists, which
///     would still call it once);
///   - a handler raising the same event again gets a full nested raise over the current list.
///
/// A member-function handler of an engine Object is skipped once that object is gone. Owners still
/// let go of their handlers when they are destroyed: members that subscribe for their whole life
/// hold an EventConnection, which removes the subscription when it is destroyed.
/// An exception escaping a handler is logged and the raise goes on. Main thread only.
template <class... Args>
class Event {
public:
    /// The callable of a keyed handler.
    using Handler = std::function<void(Args...)>;
    /// The explicit key of a handler.
    using Key = const void*;

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Subscribes `object->method`; false (and no change) if that pair is already subscribed or `object` is null.
    template <class C>
    bool Add(C* object, void (C::*method)(Args...)) {
        if (!CheckObject(object, method != nullptr)) return false;
        return Insert(MemberIdentity(object, method), Bind(object, method), OwnerOf(object)) != nullptr;
    }
    /// Subscribes a const member function.
    template <class C>
    bool Add(const C* object, void (C::*method)(Args...) const) {
        if (!CheckObject(object, method != nullptr)) return false;
        return Insert(MemberIdentity(object, method), Bind(object, method), OwnerOf(object)) != nullptr;
    }
    /// Subscribes `handler` under `key`; false (and no change) if `key` is already subscribed, or is null.
    bool Add(Key key, Handler handler) {
        if (!CheckKey(key, static_cast<bool>(handler))) return false;
        return Insert(KeyIdentity(key), std::move(handler), {}) != nullptr;
    }

    /// Unsubscribes `object->method`; false if it was not subscribed.
    template <class C>
    bool Remove(C* object, void (C::*method)(Args...)) {
        return Erase(MemberIdentity(object, method));
    }
    /// Unsubscribes a const member function.
    template <class C>
    bool Remove(const C* object, void (C::*method)(Args...) const) {
        return Erase(MemberIdentity(object, method));
    }
    /// Unsubscribes the handler under `key`; false if there was none.
    bool Remove(Key key) { return Erase(KeyIdentity(key)); }

    /// True if `object->method` is subscribed.
    template <class C>
    bool Contains(C* object, void (C::*method)(Args...)) const {
        return Find(MemberIdentity(object, method)) != nullptr;
    }
    /// True if a handler is subscribed under `key`.
    bool Contains(Key key) const { return Find(KeyIdentity(key)) != nullptr; }

    /// Add, returning a connection that removes the subscription when it is destroyed. An identity
    /// already subscribed is left as it is and the connection comes back empty.
    template <class C>
    [[nodiscard]] EventConnection Connect(C* object, void (C::*method)(Args...)) {
        if (!CheckObject(object, method != nullptr)) return {};
        return ConnectionTo(Insert(MemberIdentity(object, method), Bind(object, method), OwnerOf(object)));
    }
    /// Add under `key`, returning a connection (see the member-function Connect).
    [[nodiscard]] EventConnection Connect(Key key, Handler handler) {
        if (!CheckKey(key, static_cast<bool>(handler))) return {};
        return ConnectionTo(Insert(KeyIdentity(key), std::move(handler), {}));
    }

    /// Number of subscribed handlers.
    std::size_t Count() const { return mList && mList->entries ? mList->entries->size() : 0; }
    /// True when nobody is subscribed.
    bool Empty() const { return Count() == 0; }

protected:
    Event() = default;
    /// Takes over `other`'s handlers (connections follow them).
    Event(Event&& other) noexcept = default;
    /// Drops this event's handlers and takes over `other`'s.
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            mList = std::move(other.mList);
        }
        return *this;
    }
    ~Event() { RemoveAll(); }

    /// Calls every handler subscribed when the raise starts (see the class comment).
    void Raise(Args... args) const {
        if (!mList) return;
        // Holding the snapshot keeps every entry alive even if the handlers rewrite the list.
        std::shared_ptr<const Entries> snapshot = mList->entries;
        if (!snapshot) return;
        for (const std::shared_ptr<Entry>& entry : *snapshot) {
            if (entry->removed) continue;
            if (!entry->owner.IsNull() && !Object::IsAlive(entry->owner)) continue;
            try {
                entry->handler(args...);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Event handler threw: ") + e.what());
            } catch (...) {
                Log::Exception("Event handler threw an unknown exception");
            }
        }
    }
    /// Removes every handler (a raise under way calls none of the rest).
    void RemoveAll() {
        if (!mList || !mList->entries) return;
        for (const std::shared_ptr<Entry>& entry : *mList->entries) entry->removed = true;
        mList->entries.reset();
    }

private:
    // Who a handler is: object + type + member-function bytes, or a key alone.
    struct Identity {
        const void* object = nullptr;
        const void* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        Identity identity;
        Handler handler;
        ObjectId owner;
        bool removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    // Lives on the heap so connections can hold it weakly and events can move.
    struct List {
        std::shared_ptr<const Entries> entries;
    };

    template <class C>
    static inline const char kTypeTag = 0;

    template <class C, class M>
    static Identity MemberIdentity(const C* object, M method) {
        static_assert(sizeof(M) <= sizeof(Identity::method), "member function pointer larger than expected");
        Identity id;
        id.object = static_cast<const void*>(object);
        id.type = &kTypeTag<C>;
        std::memcpy(id.method.data(), &method, sizeof(M));
        return id;
    }
    static Identity KeyIdentity(Key key) {
        Identity id;
        id.object = key;
        return id;
    }

    template <class C, class M>
    static Handler Bind(C* object, M method) {
        return [object, method](Args... args) { (object->*method)(args...); };
    }
    template <class C>
    static ObjectId OwnerOf(const C* object) {
        if constexpr (std::is_base_of_v<Object, C>) {
            return object->Id();
        } else {
            return {};
        }
    }

    static bool CheckObject(const void* object, bool hasMethod) {
        if (object && hasMethod) return true;
        Log::Error("Event::Add needs an object and a member function");
        return false;
    }
    static bool CheckKey(Key key, bool hasHandler) {
        if (key && hasHandler) return true;
        Log::Error("Event::Add needs a key and a handler");
        return false;
    }

    const Entry* Find(const Identity& id) const {
        if (!mList || !mList->entries) return nullptr;
        for (const std::shared_ptr<Entry>& entry : *mList->entries)
            if (entry->identity == id) return entry.get();
        return nullptr;
    }

    std::shared_ptr<Entry> Insert(const Identity& id, Handler handler, ObjectId owner) {
        if (Find(id)) return nullptr;
        if (!mList) mList = std::make_shared<List>();
        auto next = mList->entries ? std::make_shared<Entries>(*mList->entries) : std::make_shared<Entries>();
        auto entry = std::make_shared<Entry>();
        entry->identity = id;
        entry->handler = std::move(handler);
        entry->owner = owner;
        next->push_back(entry);
        mList->entries = std::move(next);
        return entry;
    }

    static bool EraseWhere(List& list, const Identity* id, const void* entryPtr) {
        if (!list.entries) return false;
        const Entries& current = *list.entries;
        for (std::size_t i = 0; i < current.size(); ++i) {
            const bool match = id ? current[i]->identity == *id : current[i].get() == entryPtr;
            if (!match) continue;
            current[i]->removed = true;
            auto next = std::make_shared<Entries>();
            next->reserve(current.size() - 1);
            for (std::size_t j = 0; j < current.size(); ++j)
                if (j != i) next->push_back(current[j]);
            list.entries = std::move(next);
            return true;
        }
        return false;
    }
    bool Erase(const Identity& id) { return mList && EraseWhere(*mList, &id, nullptr); }

    static bool RemoveEntry(const std::shared_ptr<void>& list, const void* entry) {
        return EraseWhere(*static_cast<List*>(list.get()), nullptr, entry);
    }
    static bool ContainsEntry(const std::shared_ptr<void>& list, const void* entry) {
        const List& l = *static_cast<const List*>(list.get());
        if (!l.entries) return false;
        for (const std::shared_ptr<Entry>& e : *l.entries)
            if (e.get() == entry) return true;
        return false;
    }

    EventConnection ConnectionTo(const std::shared_ptr<Entry>& entry) {
        if (!entry) return {};
        return EventConnection(std::weak_ptr<void>(std::static_pointer_cast<void>(mList)),
                               std::weak_ptr<void>(std::static_pointer_cast<void>(entry)), &RemoveEntry,
                               &ContainsEntry);
    }

    std::shared_ptr<List> mList;
};

}  // namespace engine
