#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldContext.h"

namespace engine {

/// Field codec for asset references ({ "asset": "<path>" } or null) of one asset kind. A shared asset
/// type specialises FieldTraits by deriving from it:
///     inline constexpr char kSpriteAssetKind[] = "sprite";
///     template <> struct FieldTraits<std::shared_ptr<Sprite>> : AssetFieldTraits<Sprite, kSpriteAssetKind> {};
template <class T, const char* Kind>
struct AssetFieldTraits {
    static void Remap(std::shared_ptr<T>&, const RefRemap&) {}
    static bool Read(std::shared_ptr<T>& v, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
            return (error = "expected {\"asset\": \"<path>\"} or null"), false;
        }
        const std::string path = j["asset"].get<std::string>();
        std::shared_ptr<void> asset = ctx.loadAsset ? ctx.loadAsset(Kind, path) : nullptr;
        if (!asset) return (error = std::string("missing ") + Kind + " asset \"" + path + "\""), false;
        v = std::static_pointer_cast<T>(asset);
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v, const FieldContext& ctx) {
        if (!v) return nullptr;
        const std::string path = ctx.assetPath ? ctx.assetPath(v.get()) : std::string();
        if (path.empty()) return nullptr;
        return nlohmann::json{{"asset", path}};
    }
};

}  // namespace engine
