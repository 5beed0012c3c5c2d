#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/FieldContext.h"

namespace engine {

class Component;
class GameObject;

/// One serialisable field of a component type.
struct FieldInfo {
    std::string name;
    std::function<void(Component& dst, const Component& src)> copy;
    std::function<void(Component& c, const RefRemap& map)> remap;
    std::function<bool(Component& c, const nlohmann::json& j, const FieldContext& ctx, std::string& error)> read;
    std::function<nlohmann::json(const Component& c, const FieldContext& ctx)> write;
};

/// A registered component type: its name, how to add one to an object, and its fields (base fields first).
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    bool isTransform = false;
    /// Adds a default-constructed component to `go` (for transforms: creates the object with it).
    std::function<Component*(GameObject* go)> add;
    /// For transform types: creates a parentless game object carrying this transform type.
    std::function<GameObject*(const std::string& objectName)> makeObject;
    std::vector<FieldInfo> fields;

    /// The field with this name, or null.
    const FieldInfo* FindField(const std::string& fieldName) const;
    /// Copies every field from `src` to `dst`.
    void CopyFields(Component& dst, const Component& src) const;
};

}  // namespace engine
