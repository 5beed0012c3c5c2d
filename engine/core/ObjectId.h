#pragma once

#include <cstdint>
#include <functional>

namespace engine {

/// Identity of a live engine object: a slot and the slot's generation when the object was made.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    /// True when this id names no object at all.
    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return (static_cast<std::size_t>(id.generation) << 32) ^ id.index;
    }
};
