#pragma once

#include <memory>
#include <string_view>

#include "engine/bundles/PrefabAsset.h"

namespace engine {

/// Object resources of the application package: a prefab JSON text resource (e.g. "ads/FakeAd")
/// whose asset references ({"asset": "ads/card.svg"}) name files under the package's assets folder.
class PackagePrefab {
public:
    PackagePrefab() = delete;
    /// Reads the prefab into a template tree; null (with one error line) when the resource is missing
    /// or refused, the prefab is malformed or an asset it names cannot be loaded.
    static std::shared_ptr<PrefabAsset> Load(std::string_view path);
};

}  // namespace engine
