#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldContext.h"

namespace engine {

class GameObject;

/// Builds a template object tree from prefab JSON (docs/prefab-format.md) in the template store.
/// Loading validates as it goes: an unknown component type, unknown field, wrong value type or
/// dangling reference is one error line naming the prefab, the object path and the field, and no
/// object is made.
class PrefabReader {
public:
    /// The template's root, or null after one error line. `assets` supplies `loadAsset`.
    static GameObject* Read(std::string_view json, const std::string& prefabName, const FieldContext& assets = {});
};

}  // namespace engine
