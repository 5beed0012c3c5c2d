#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

/// Draws draw lists with an SDL_Renderer: the window's renderer or the software renderer of the
/// headless backend, so both show the same pixels. Keeps texture caches for rasterised SVGs, PNGs,
/// rendered texts, polygon coverage and the focus-overlay gradient; unused entries are dropped
/// after a while and the caches are bounded.
class SdlRenderer : public Renderer {
public:
    /// Draws with `renderer` (not owned; it must outlive this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Clear(Color color) override;
    void Draw(const DrawList& list) override;

    /// Sets the area of the output the game draws in (letterboxing); commands are relative to it.
    void SetViewport(const SDL_Rect& viewport);
    /// The SDL renderer drawn with.
    SDL_Renderer* Native() const { return mRenderer; }
    /// Number of textures held by the caches (tests).
    std::size_t CachedTextureCount() const;
    /// Drops every cached texture.
    void ClearCaches();
    /// True when the picture decodes as drawing it would (an SVG rasterised at `width` × `height`,
    /// a PNG at its own size); content checks and the fuzz targets use it.
    static bool CanRasterise(const Sprite& sprite, int width, int height);

private:
    static SDL_Surface* Rasterise(const Sprite& sprite, int width, int height);

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::int64_t lastUse = 0;
        std::size_t bytes = 0;
        bool opaque = false;  // every pixel has full alpha: drawn without blending when untinted in alpha
    };
    struct SizeState {
        int width = 0;
        int height = 0;
        std::int64_t frame = -10;
    };
    struct TextKey {
        std::uint64_t font;
        int size;
        int wrap;
        int align;
        std::string text;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        Texture tex;
        std::list<TextKey>::iterator lru;
    };

    void DrawImage(const DrawCommand& c);
    void DrawSolid(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void DrawPolygon(const DrawCommand& c);
    void DrawPolyline(const DrawCommand& c);
    void BuildPolyline(const DrawCommand& c, Vector2 offset);
    void SetBlendFor(const Texture& t, Uint8 alpha);
    void DrawFocusOverlay(const DrawCommand& c);
    void PushClip(const Rect& r);
    void PopClip();

    // Fills an axis-aligned rectangle of draw pixels with a translucent or opaque colour.
    void FillRect(const SDL_FRect& r, Color color);
    // Draws a piece (u0..u1, v0..v1 of the quad, v up) of a textured quad with texture region
    // tu0..tu1, tv0..tv1 (texture fractions, v up).
    void DrawQuadPiece(SDL_Texture* tex, int texW, int texH, const Vector2 corners[4], float u0, float v0, float u1,
                       float v1, float tu0, float tv0, float tu1, float tv1);
    void DrawFilledRadial(const DrawCommand& c, const Texture& t);
    const Texture* SpriteTexture(const class Sprite& sprite, int width, int height, bool exact);
    const Texture* PlateTexture(std::uint32_t rgb);
    const Texture* GradientTexture(float radius, float smooth);
    const Texture* PolygonTexture(const DrawCommand& c, int& originX, int& originY);
    TTF_Font* OpenFont(const class Font& font, int size);
    void Evict();
    void FreeTexture(Texture& t);

    SDL_Renderer* mRenderer;
    bool mSoftware = false;
    bool mTtfReady = false;
    SDL_Rect mViewport{0, 0, 0, 0};
    bool mClearPending = false;
    SDL_Color mClearColor{0, 0, 0, 255};
    std::int64_t mFrame = 0;
    std::size_t mSpriteBytes = 0;
    std::vector<SDL_Rect> mClips;
    std::unordered_map<std::uint64_t, Texture> mSprites;  // key: sprite id, width, height packed
    std::unordered_map<std::uint64_t, SizeState> mSpriteSizes;
    std::unordered_map<std::uint64_t, Texture> mPlates;
    std::unordered_map<std::uint64_t, Texture> mGradients;
    std::unordered_map<std::uint64_t, Texture> mPolygons;
    std::unordered_map<std::uint64_t, Texture> mLines;  // rasters of polylines that hold still
    std::unordered_map<std::uint64_t, std::int64_t> mLineSeen;  // line hash → last frame drawn
    std::unordered_map<std::uint64_t, TTF_Font*> mFonts;
    std::unordered_map<TextKey, TextEntry, TextKeyHash> mTexts;
    std::list<TextKey> mTextLru;  // most recently used first
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::vector<float> mCoverage;
    std::vector<float> mCrossings;
    std::vector<std::size_t> mSegmentPoints;
};

}  // namespace engine
