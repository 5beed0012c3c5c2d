#pragma once

#include "engine/core/AssetFieldTraits.h"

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
inline constexpr char kFontAssetKind[] = "font";
template <>
struct FieldTraits<std::shared_ptr<Font>> : AssetFieldTraits<Font, kFontAssetKind> {};

}  // namespace engine
