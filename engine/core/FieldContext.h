#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/ObjectId.h"

namespace engine {

class GameObject;

/// What a field codec may ask while reading or writing a prefab: how ids map to objects and how
/// asset paths map to loaded assets.
struct FieldContext {
    /// Object id text ("ref") → game object of the same prefab; null when unknown.
    std::function<GameObject*(const std::string& refId)> resolveObject;
    /// Game object or component id → its prefab id text; empty when it lies outside the prefab.
    std::function<std::string(ObjectId id)> objectRefName;
    /// Loads an asset by path for a given asset kind ("sprite", "audio", ...); null shared pointer when missing.
    std::function<std::shared_ptr<void>(const std::string& kind, const std::string& path)> loadAsset;
    /// Asset → its path, for writing.
    std::function<std::string(const void* asset)> assetPath;
};

/// Old id → new id, used when a template tree is copied.
using RefRemap = std::unordered_map<ObjectId, ObjectId>;

}  // namespace engine
