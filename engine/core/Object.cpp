/*
 * Gives every Object an id made of a slot index and a generation, and resolves ids back to
 * pointers. Constructors claim a slot and the destructor releases it for reuse, while Find
 * compares generations so an old id cannot reach the slot's next occupant.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero id never resolves
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

ObjectId Register(Object* object) {
    Registry& r = Reg();
    std::uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    // Taken after the push_back above, which may move the slots.
    Slot& s = r.slots[index];
    s.object = object;
    // A new slot goes from 0 to 1, its release makes it 2 and its reuse 3, so an id holding 1 no
    // longer matches. Wrapping skips 0, the null generation.
    if (++s.generation == 0) s.generation = 1;
    ++r.live;
    return {index, s.generation};
}

}  // namespace

Object::Object() : mId(Register(this)) {}

Object::Object(std::string name) : mId(Register(this)), mName(std::move(name)) {}

Object::~Object() {
    Registry& r = Reg();
    Slot& s = r.slots[mId.index];
    s.object = nullptr;
    // Bumping the generation now makes every outstanding id stale even before the slot is reused.
    if (++s.generation == 0) s.generation = 1;
    r.freeSlots.push_back(mId.index);
    --r.live;
}

Object* Object::Find(ObjectId id) {
    const Registry& r = Reg();
    if (id.generation == 0 || id.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return Reg().live; }

}  // namespace engine
