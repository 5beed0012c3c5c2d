/*
 * Keeps the registered component types in two maps: the name map owns each entry and the C++ type
 * map points into it. Insert keeps the two in step, and lookups return null for unknown keys.
 */
#include "engine/core/ComponentRegistry.h"

#include <memory>
#include <unordered_map>

namespace engine {

namespace {
struct RegistryData {
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};
RegistryData& Data() {
    static RegistryData data;
    return data;
}
}  // namespace

const FieldInfo* ComponentType::FindField(const std::string& fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

void ComponentType::CopyFields(Component& dst, const Component& src) const {
    for (const FieldInfo& f : fields) f.copy(dst, src);
}

ComponentType* ComponentRegistry::Insert(ComponentType type) {
    RegistryData& d = Data();
    auto& slot = d.byName[type.name];
    if (slot) {
        // Registering a name again overwrites its entry in place, so pointers handed out earlier
        // stay valid but show the new type. The old type key has to go first, while slot->type
        // still holds it.
        d.byType.erase(slot->type);
        *slot = std::move(type);
    } else {
        slot = std::make_unique<ComponentType>(std::move(type));
    }
    d.byType[slot->type] = slot.get();
    return slot.get();
}

const ComponentType* ComponentRegistry::FindByName(const std::string& name) {
    const RegistryData& d = Data();
    auto it = d.byName.find(name);
    return it == d.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    const RegistryData& d = Data();
    auto it = d.byType.find(type);
    return it == d.byType.end() ? nullptr : it->second;
}

// typeid gives the dynamic type, so an unregistered subclass yields null even when its base is
// registered.
const ComponentType* ComponentRegistry::Of(const Component& component) { return Find(typeid(component)); }

}  // namespace engine
