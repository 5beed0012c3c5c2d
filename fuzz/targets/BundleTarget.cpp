// A level bundle: the archive opened from its bytes, every asset loaded, instantiated, unloaded.
#include "FuzzTarget.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "targets/Targets.h"

namespace quarrow::fuzz {

int FuzzBundle(const std::uint8_t* data, std::size_t size) {
    auto bundle = engine::AssetBundle::LoadFromMemory(std::string(Text(data, size)), "fuzz");
    if (!bundle) return 0;
    (void)bundle->FileNames();
    for (const std::string& name : bundle->GetAllAssetNames()) {
        auto asset = bundle->LoadAsset(name);
        if (asset && asset->Root()) engine::Instantiate(asset->Root());
    }
    engine::World::Clear();
    bundle->Unload(true);
    return 0;
}

}  // namespace quarrow::fuzz
