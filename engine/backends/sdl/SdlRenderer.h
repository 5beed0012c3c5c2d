#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/PolylineLayer.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;
class Font;

/// Draws draw lists with an SDL_Renderer: the window's renderer or the software renderer of the
/// headless backend, so both show the same pixels. Pictures are rasterised at the whole pixels they cover
/// and copied 1:1 (a 9-sliced panel is composed once at its size, a flipped picture flipped once, a text
/// rendered once in its colour); lines are drawn point by point into a layer. Between two frames only the
/// areas where the lists differ are drawn again. Texture caches are bounded and drop what goes unused.
class SdlRenderer : public Renderer {
public:
    /// Draws with `renderer` (not owned; it must outlive this object).
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Clear(Color color) override;
    void Draw(const DrawList& list) override;
    bool DrawChanges(const DrawList& shown, const DrawList& list) override;
    bool WantsRedraw() const override { return !mPendingDamage.empty(); }

    /// Sets the area of the output the game draws in (letterboxing); commands are relative to it.
    void SetViewport(const SDL_Rect& viewport);
    /// Draws into a texture of the game's own that keeps the picture between frames (a window's back
    /// buffer does not), and copies it to the output after each drawing; see ShowRetained.
    void SetRetained(bool retained);
    /// Copies the kept picture to the output again (the window was uncovered); false without one.
    bool ShowRetained();
    /// The SDL renderer drawn with.
    SDL_Renderer* Native() const { return mRenderer; }
    /// Number of textures held by the caches (tests).
    std::size_t CachedTextureCount() const;
    /// Pixels drawn again by the last DrawChanges (tests, benchmarks): 0 when nothing changed.
    long long LastDamagePixels() const { return mLastDamagePixels; }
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
    // The size a picture was drawn at last and the one before it: a picture moving between pixels has
    // edges that round to one of two sizes, which is no scale animation.
    struct SizeState {
        int width = 0;
        int height = 0;
        int otherWidth = -1;
        int otherHeight = -1;
        std::int64_t frame = -10;
        bool Holds(int w, int h) const { return (w == width && h == height) || (w == otherWidth && h == otherHeight); }
    };
    struct TextKey {
        std::uint64_t font;
        int size;
        int wrap;
        int align;
        std::uint32_t rgb;
        std::string text;
    };
    struct TextKeyView {
        std::uint64_t font;
        int size;
        int wrap;
        int align;
        std::uint32_t rgb;
        std::string_view text;
    };
    struct TextKeyHash {
        using is_transparent = void;
        std::size_t operator()(const TextKey& k) const { return (*this)(View(k)); }
        std::size_t operator()(const TextKeyView& k) const;
    };
    struct TextKeyEqual {
        using is_transparent = void;
        bool operator()(const TextKey& a, const TextKey& b) const { return Same(View(a), View(b)); }
        bool operator()(const TextKeyView& a, const TextKey& b) const { return Same(a, View(b)); }
        bool operator()(const TextKey& a, const TextKeyView& b) const { return Same(View(a), b); }
        static bool Same(const TextKeyView& a, const TextKeyView& b) {
            return a.font == b.font && a.size == b.size && a.wrap == b.wrap && a.align == b.align && a.rgb == b.rgb && a.text == b.text;
        }
    };
    struct TextEntry {
        Texture tex;
        std::list<TextKey>::iterator lru;
    };
    // A line of one colour drawn into its layer, and the texture the layer's changed pixels go to.
    struct Layer {
        PolylineLayer lines;
        SDL_Texture* texture = nullptr;
        std::int64_t lastUse = 0;
        std::uint64_t key = 0;
    };

    static TextKeyView View(const TextKey& k) { return {k.font, k.size, k.wrap, k.align, k.rgb, k.text}; }

    void DrawAll(const DrawList& list);
    void DrawOne(const DrawCommand& c);
    void ClearOutput(const DrawList& list);
    void DrawImage(const DrawCommand& c);
    void DrawSolid(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void DrawPolygon(const DrawCommand& c);
    void DrawPolyline(const DrawCommand& c);
    void SetBlendFor(const Texture& t, Uint8 alpha);
    void DrawFocusOverlay(const DrawCommand& c);
    void PushClip(const Rect& r);
    void PushClipRect(const SDL_Rect& r);
    void PopClip();
    void UseTarget();
    void UseTarget(SDL_Texture* target);

    // Fills an axis-aligned rectangle of draw pixels with a translucent or opaque colour.
    void FillRect(const SDL_FRect& r, Color color);
    // Draws a piece (u0..u1, v0..v1 of the quad, v up) of a textured quad with texture region
    // tu0..tu1, tv0..tv1 (texture fractions, v up).
    void DrawQuadPiece(SDL_Texture* tex, int texW, int texH, const Vector2 corners[4], float u0, float v0, float u1,
                       float v1, float tu0, float tv0, float tu1, float tv1);
    void DrawSlicedPieces(const DrawCommand& c, const Texture& t, const Vector2 corners[4], float quadW, float quadH);
    void DrawFilledRadial(const DrawCommand& c, const Texture& t);
    // The raster of a sprite `width` × `height` pixels (flipped when asked). While the size an owner draws
    // it at keeps changing the raster comes from a coarse size grid (`approximate` is then set).
    const Texture* SpriteTexture(const Sprite& sprite, int width, int height, std::uint64_t owner, bool exact, bool flipH,
                                 bool flipV, bool* approximate);
    // A picture drawn turned: rasterised at its size, turned once (to half a degree) into a raster placed at
    // `at` and copied 1:1.
    const Texture* TurnedTexture(const DrawCommand& c, float quadW, float quadH, SDL_Rect& at);
    // The upright raster a turned picture is turned from, kept while the picture turns so each new angle
    // does not decode the picture again.
    SDL_Surface* TurnSource(const Sprite& sprite, int width, int height);
    // Drops the least recently used entries of `cache` not drawn this frame until `bytes` fits `budget`.
    void Trim(std::unordered_map<std::uint64_t, Texture>& cache, std::size_t& bytes, std::size_t budget);
    // A 9-sliced picture composed at `width` × `height`; null while its size keeps changing.
    const Texture* SlicedTexture(const DrawCommand& c, int width, int height);
    bool SizeChanging(std::uint64_t key, int width, int height);
    const Texture* PlateTexture(std::uint32_t rgb);
    const Texture* GradientTexture(float radius, float smooth);
    const Texture* PolygonTexture(const DrawCommand& c, int& originX, int& originY);
    // The text's texture, rendered once in its colour; `placed` receives where it is drawn (whole
    // pixels unless the text is scaled with its rectangle).
    const Texture* TextTexture(const DrawCommand& c, SDL_FRect* placed);
    Layer* LayerFor(const DrawCommand& c);
    void DrawTriangles();
    static bool OneColour(const DrawCommand& c);
    TTF_Font* OpenFont(const Font& font, int size);
    void Evict();
    void FreeTexture(Texture& t);

    // Damage between two lists.
    bool Extent(const DrawCommand& c, const SDL_Rect& clip, SDL_Rect& out);
    bool ExactUnderClip(const DrawCommand& c);
    void AddDamage(const SDL_Rect& r);
    void ClipsOf(const DrawList& list, std::vector<SDL_Rect>& clips);

    SDL_Renderer* mRenderer;
    bool mSoftware = false;
    bool mTtfReady = false;
    SDL_Rect mViewport{0, 0, 0, 0};
    bool mClearPending = false;
    SDL_Color mClearColor{0, 0, 0, 255};
    std::int64_t mFrame = 0;
    std::size_t mSpriteBytes = 0;
    bool mRetained = false;
    SDL_Texture* mCanvas = nullptr;
    bool mCanvasHolds = false;  // the canvas holds a whole frame
    std::vector<SDL_Rect> mClips;
    std::unordered_map<std::uint64_t, Texture> mSprites;  // key: sprite id, flips, width, height packed
    std::unordered_map<std::uint64_t, SizeState> mSizes;   // key: owner (or sprite id)
    std::unordered_map<std::uint64_t, Texture> mSliced;
    std::unordered_map<std::uint64_t, Texture> mTurned;
    std::size_t mTurnedBytes = 0;
    // Upright rasters of pictures being turned; a few at most (each turning picture needs one).
    struct TurnSourceEntry {
        std::uint64_t key = 0;
        SDL_Surface* surface = nullptr;
        std::int64_t lastUse = 0;
    };
    std::array<TurnSourceEntry, 4> mTurnSources{};
    std::unordered_map<std::uint64_t, Texture> mPlates;
    std::unordered_map<std::uint64_t, Texture> mGradients;
    std::unordered_map<std::uint64_t, Texture> mPolygons;
    std::vector<Layer> mLayers;
    std::unordered_map<std::uint64_t, TTF_Font*> mFonts;
    std::unordered_map<TextKey, TextEntry, TextKeyHash, TextKeyEqual> mTexts;
    std::list<TextKey> mTextLru;  // most recently used first
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::vector<float> mCoverage;
    std::vector<float> mCrossings;
    // Damage: the areas to draw again, the areas drawn approximately last frame, scratch.
    std::vector<SDL_Rect> mDamage;
    std::vector<SDL_Rect> mPendingDamage;
    std::vector<SDL_Rect> mShownClips;
    std::vector<SDL_Rect> mListClips;
    DrawCommand mTail;  // the new end of a line that grew
    std::vector<std::size_t> mSegmentPoints;
    long long mLastDamagePixels = 0;
};

}  // namespace engine
