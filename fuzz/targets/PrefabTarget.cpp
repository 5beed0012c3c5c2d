// A prefab (a level scene's JSON): read into a template through the component registry of the
// engine and the game, instantiated, and destroyed again.
#include "FuzzTarget.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefab/PrefabReader.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzPrefab(const std::uint8_t* data, std::size_t size) {
    engine::GameObject* root = engine::PrefabReader::Read(Text(data, size), "fuzz");
    if (!root) return 0;
    {
        engine::PrefabAsset asset(root, "fuzz");
        engine::Instantiate(asset.Root());
        engine::World::Clear();
    }
    return 0;
}

}  // namespace quarrow::fuzz
