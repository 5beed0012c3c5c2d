#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/FieldTraits.h"

namespace engine {

/// A TrueType font file. The backend opens it once per pixel size and caches rendered texts.
class Font {
public:
    /// A font from a TTF file path; null (with an error line) when the file does not exist.
    static std::shared_ptr<Font> Load(const std::string& path);
    /// The font file's path.
    const std::string& Path() const { return mPath; }
    /// Unique id of this font (caches key on it).
    std::uint64_t Id() const { return mId; }

private:
    Font() = default;
    std::string mPath;
    std::uint64_t mId = 0;
};

/// A font field in a prefab is an asset reference: { "asset": "path" } or null.
template <>
struct FieldTraits<std::shared_ptr<Font>> {
    static void Remap(std::shared_ptr<Font>&, const RefRemap&) {}
    static bool Read(std::shared_ptr<Font>& v, const nlohmann::json& j, const FieldContext& ctx, std::string& error) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) {
            return (error = "expected {\"asset\": \"<path>\"} or null"), false;
        }
        const std::string path = j["asset"].get<std::string>();
        std::shared_ptr<void> asset = ctx.loadAsset ? ctx.loadAsset("font", path) : nullptr;
        if (!asset) return (error = "missing font asset \"" + path + "\""), false;
        v = std::static_pointer_cast<Font>(asset);
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<Font>& v, const FieldContext& ctx) {
        if (!v) return nullptr;
        const std::string path = ctx.assetPath ? ctx.assetPath(v.get()) : std::string();
        if (path.empty()) return nullptr;
        return nlohmann::json{{"asset", path}};
    }
};

}  // namespace engine
