#pragma once

#include <string>

#include "engine/core/FieldContext.h"

namespace engine {

class GameObject;

/// Writes an object tree back to prefab JSON; reading the text again gives an equal tree.
class PrefabWriter {
public:
    /// Prefab JSON of the tree under `root`. `assets` supplies `assetPath` for asset references.
    static std::string Write(const GameObject* root, const FieldContext& assets = {});
};

}  // namespace engine
