#pragma once

#include "engine/core/Object.h"

namespace engine {

/// Weak, generation-checked reference to an engine object of type T; reads as null once it is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// References a live object (or none for null).
    Ref(T* object) : mId(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    /// Converts from a reference to a derived type.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or null when none was set or it was destroyed.
    T* Get() const { return static_cast<T*>(Object::Find(mId)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    /// The id held (possibly stale).
    ObjectId Id() const { return mId; }
    /// Replaces the held id without a type check; used when templates are copied and references remapped.
    void SetIdUnchecked(ObjectId id) { mId = id; }

    bool operator==(const Ref& other) const { return mId == other.mId; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId mId;
};

}  // namespace engine
