/*
 * Ties a template tree's lifetime to this object: the root is destroyed with it, unless its Ref no
 * longer resolves.
 */
#include "engine/bundles/PrefabAsset.h"

#include "engine/core/GameObject.h"

namespace engine {

PrefabAsset::PrefabAsset(GameObject* root, std::string name) : mRoot(root), mName(std::move(name)) {}

PrefabAsset::~PrefabAsset() {
    if (GameObject* root = mRoot.Get()) DestroyImmediate(root);
}

}  // namespace engine
