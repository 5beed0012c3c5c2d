#include "engine/bundles/PackagePrefab.h"

#include <string>

#include "engine/bundles/AssetLoaders.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<PrefabAsset> PackagePrefab::Load(std::string_view path) {
    const std::optional<std::string> text = Resources::LoadText(path);  // logs a refused or missing resource
    if (!text) return nullptr;
    // Asset paths go through the package's own path rules, so a prefab cannot reach outside the package.
    FieldContext ctx = AssetLoaders::MakeContext([](const std::string& assetPath, std::string& bytes) {
        const auto file = Resources::ResolvePath(assetPath, {std::string_view()});
        if (!file) return false;
        std::optional<std::string> data = Resources::ReadFile(*file, "asset '" + assetPath + "'");
        if (!data) return false;
        bytes = std::move(*data);
        return true;
    });
    const std::string name(path);
    GameObject* root = PrefabReader::Read(*text, name, ctx);
    if (!root) {
        Log::Error("[PackagePrefab] object resource '" + name + "' could not be read");
        return nullptr;
    }
    return std::make_shared<PrefabAsset>(root, name);
}

}  // namespace engine
