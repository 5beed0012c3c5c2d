#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

/// A loaded template object tree (from a bundle or the package). The tree lives in the template store
/// until the last holder lets go; instantiate it to get live objects.
class PrefabAsset {
public:
    /// Takes ownership of a template root.
    PrefabAsset(GameObject* root, std::string name);
    ~PrefabAsset();
    PrefabAsset(const PrefabAsset&) = delete;
    PrefabAsset& operator=(const PrefabAsset&) = delete;

    /// The template root (null once destroyed).
    GameObject* Root() const { return mRoot.Get(); }
    /// The asset's name.
    const std::string& Name() const { return mName; }

private:
    Ref<GameObject> mRoot;
    std::string mName;
};

}  // namespace engine
