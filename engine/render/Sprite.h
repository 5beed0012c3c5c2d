#pragma once

#include "engine/core/AssetFieldTraits.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/math/Math.h"

namespace engine {

/// A picture: SVG text or PNG bytes with its size in pixels, pivot, pixels per unit and 9-slice border.
/// The backend turns it into textures (SVGs at the size they are drawn); the sprite itself holds no
/// platform object, so it can be made and inspected anywhere.
class Sprite {
public:
    /// What the picture data is.
    enum class Format : std::uint8_t { Svg, Png };

    /// A sprite from SVG text; its pixel size comes from the root's width/height or viewBox.
    /// Null (with an error line) when the text has no usable size.
    static std::shared_ptr<Sprite> FromSvg(std::string svgText, float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f},
                                           Vector4 border = {});
    /// A sprite from PNG bytes; null (with an error line) when they are not a PNG.
    static std::shared_ptr<Sprite> FromPng(std::vector<std::uint8_t> pngBytes, float pixelsPerUnit = 100,
                                           Vector2 pivot = {0.5f, 0.5f}, Vector4 border = {});
    /// A sprite from a file (".svg" or ".png"); null (with an error line) when unreadable or of another kind.
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100, Vector2 pivot = {0.5f, 0.5f},
                                        Vector4 border = {});

    /// Unique id of this sprite (texture caches key on it).
    std::uint64_t Id() const { return mId; }
    /// SVG or PNG.
    Format GetFormat() const { return mFormat; }
    /// The picture data: SVG text or PNG bytes.
    const std::string& Data() const { return mData; }
    /// Width of the picture in pixels.
    int Width() const { return mWidth; }
    /// Height of the picture in pixels.
    int Height() const { return mHeight; }
    /// Pivot as a fraction of the size (0,0 bottom-left).
    Vector2 Pivot() const { return mPivot; }
    /// Sets the pivot.
    void SetPivot(Vector2 pivot) { mPivot = pivot; }
    /// Picture pixels per world unit.
    float PixelsPerUnit() const { return mPixelsPerUnit; }
    /// Sets the pixels per unit (values ≤ 0 are ignored).
    void SetPixelsPerUnit(float ppu) {
        if (ppu > 0) mPixelsPerUnit = ppu;
    }
    /// 9-slice border in picture pixels: left, bottom, right, top.
    Vector4 Border() const { return mBorder; }
    /// Sets the 9-slice border.
    void SetBorder(Vector4 border) { mBorder = border; }
    /// Size in world units (pixel size / pixels per unit).
    Vector2 Bounds() const { return Vector2(float(mWidth), float(mHeight)) / mPixelsPerUnit; }
    /// Where it came from (a file path or a caller-given name), for logs.
    const std::string& Name() const { return mName; }
    /// Sets the name shown in logs.
    void SetName(std::string name) { mName = std::move(name); }

    /// Reads the pixel size of SVG text from its root element; false when it has none.
    static bool ParseSvgSize(const std::string& svg, int& width, int& height);
    /// Reads the pixel size from a PNG header; false when the bytes are not a PNG.
    static bool ParsePngSize(const std::string& bytes, int& width, int& height);

private:
    Sprite() = default;
    static std::shared_ptr<Sprite> Make(Format format, std::string data, int width, int height, float pixelsPerUnit,
                                        Vector2 pivot, Vector4 border);
    std::uint64_t mId = 0;
    Format mFormat = Format::Svg;
    std::string mData;
    int mWidth = 0;
    int mHeight = 0;
    Vector2 mPivot{0.5f, 0.5f};
    float mPixelsPerUnit = 100;
    Vector4 mBorder{0, 0, 0, 0};
    std::string mName;
};

/// A sprite field in a prefab is an asset reference: { "asset": "path" } or null.
inline constexpr char kSpriteAssetKind[] = "sprite";
template <>
struct FieldTraits<std::shared_ptr<Sprite>> : AssetFieldTraits<Sprite, kSpriteAssetKind> {};

}  // namespace engine
