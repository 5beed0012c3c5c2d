/*
 * Turns a list of draw commands into SDL calls, either whole through Draw or, given the list shown
 * before, just in the areas that differ through DrawChanges. Both choose the target with
 * UseTarget, fill the background with ClearOutput and pass commands to DrawOne, which hands them
 * to a method per kind. Costly pictures such as sprite rasters, turned rasters, panels, texts and
 * polygons are made once, kept as textures under a key and stamped with mFrame, which the eviction
 * and the test for moving sizes both read. Clips sit on the mClips stack, and DrawChanges needs a
 * target that already holds a picture, otherwise it falls back to Draw.
 */
#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/backends/sdl/PolylineTriangles.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Textures unused for this many frames are dropped.
constexpr std::int64_t kUnusedFrames = 300;
// Bound of the sprite texture cache in bytes.
constexpr std::size_t kSpriteBudget = 96u << 20;
// Bound of the turned rasters in bytes. A picture that keeps turning meets a new angle nearly every frame;
// without a bound of their own its rasters piled up (about 2 MB a frame for the solved level's confetti,
// over half a gigabyte within seconds).
constexpr std::size_t kTurnedBudget = 24u << 20;
// Bound of the text cache in entries.
constexpr std::size_t kTextEntries = 512;
// Bound of the composed 9-sliced panels and of the line layers.
constexpr std::size_t kSlicedEntries = 64;
constexpr std::size_t kLayers = 4;
// Size step of SVG rasters while a sprite's drawn size keeps changing (scale tweens).
constexpr int kAnimatedStep = 16;
// Beyond this share of the drawing area, drawing the changes costs more than drawing everything.
constexpr double kDamageShareForFullFrame = 0.6;
// Separate areas to draw again; more are merged.
constexpr std::size_t kDamageAreas = 4;

// Values outside 0..1 are clamped before rounding, so 1.2 gives 255, and 0.5 gives 128 because
// 127.5 is rounded away from zero.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Height takes bits 0 to 15, width bits 16 to 31, the two flips bits 32 and 33, and the id the
// rest. Sizes are clamped to 8192 by SpriteTexture, so the 16-bit masks lose nothing there.
std::uint64_t SpriteKey(std::uint64_t id, int w, int h, bool flipH, bool flipV) {
    return (id << 34) ^ (static_cast<std::uint64_t>(flipH) << 33) ^ (static_cast<std::uint64_t>(flipV) << 32) ^
           (static_cast<std::uint64_t>(w & 0xFFFF) << 16) ^ static_cast<std::uint64_t>(h & 0xFFFF);
}

// One step of a running hash: xor the value in, then multiply. The order of the calls changes the
// result, so each key must feed its values in a fixed order.
std::uint64_t Mix(std::uint64_t h, std::int64_t v) {
    h ^= static_cast<std::uint64_t>(v);
    return h * 1099511628211ull;
}

bool AxisAligned(const Vector2 c[4]) {
    // Corners bottom-left, top-left, top-right, bottom-right: the left and right edges are vertical
    // and the top and bottom edges horizontal (any flip keeps this).
    constexpr float e = 1e-3f;
    return std::fabs(c[0].x - c[1].x) < e && std::fabs(c[2].x - c[3].x) < e && std::fabs(c[1].y - c[2].y) < e &&
           std::fabs(c[0].y - c[3].y) < e;
}

bool QuarterTurned(const Vector2 c[4]) {
    // A quarter turn: the left and right edges are horizontal and the top and bottom edges vertical.
    constexpr float e = 1e-3f;
    // The last test asks the bottom edge to have some height; without it a quad collapsed to a
    // point would count as turned.
    return std::fabs(c[0].y - c[1].y) < e && std::fabs(c[2].y - c[3].y) < e && std::fabs(c[1].x - c[2].x) < e &&
           std::fabs(c[0].x - c[3].x) < e && std::fabs(c[0].y - c[3].y) >= e;
}

// The whole pixels an axis-aligned quad covers: its edges rounded to the nearest pixel boundary.
SDL_Rect WholePixels(const Vector2 c[4]) {
    // Opposite corners are enough for an aligned quad, and min and max undo any flip. Both edges
    // are rounded and then subtracted, so quads that share an edge meet without a gap: 10.4 to
    // 20.6 becomes 10 to 21, which is 11 wide.
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    const int rx0 = static_cast<int>(std::lround(x0)), ry0 = static_cast<int>(std::lround(y0));
    return {rx0, ry0, static_cast<int>(std::lround(x1)) - rx0, static_cast<int>(std::lround(y1)) - ry0};
}

// The smallest pixel rectangle holding a box of float coordinates.
SDL_Rect OutwardPixels(float x0, float y0, float x1, float y1) {
    // Floor and ceil are used in place of a plain cast because a cast rounds toward zero: -0.5 has
    // to become -1 for the rectangle to hold it.
    const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    return {ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0, static_cast<int>(std::ceil(y1)) - iy0};
}

// With u and v both 0 this is the bottom-left corner, with both 1 the top-right one. It uses three
// corners, so the quad is taken to be a parallelogram.
Vector2 QuadPoint(const Vector2 c[4], float u, float v) {
    // Affine map of the quad: u along bottom-left → bottom-right, v along bottom-left → top-left.
    return c[0] + u * (c[3] - c[0]) + v * (c[1] - c[0]);
}

float SmoothStep(float e0, float e1, float x) {
    // A range of no width becomes a hard step, which also avoids dividing by zero below.
    if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    // Rectangles that do not meet give an empty one at a's corner, so callers can test the size
    // alone.
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

bool Inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// Computed in 64 bits because the products of large rectangles can exceed an int; negative sizes
// count as empty.
long long Area(const SDL_Rect& r) { return static_cast<long long>(std::max(0, r.w)) * std::max(0, r.h); }

// True when every pixel of the surface has full alpha (or the format has no alpha at all).
bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    // A format that is not 32 bits, or a surface that cannot be locked, is reported as not opaque.
    // That answer is the harmless one: the picture is then blended, which costs time but looks the
    // same.
    if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// Mirrors a 32-bit surface in place, so a flipped picture is copied 1:1 like any other.
void Flip(SDL_Surface* s, bool horizontal, bool vertical) {
    // Surfaces of other depths are left as they are, so SpriteTexture converts to 32 bits before
    // calling this.
    if ((!horizontal && !vertical) || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return;
    auto row = [s](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch); };
    if (horizontal) {
        for (int y = 0; y < s->h; ++y) std::reverse(row(y), row(y) + s->w);
    }
    if (vertical) {
        // Rows are swapped in pairs from the outside in; going past the middle would swap them
        // back. The middle row of an odd height stays where it is.
        for (int y = 0; y < s->h / 2; ++y) std::swap_ranges(row(y), row(y) + s->w, row(s->h - 1 - y));
    }
    SDL_UnlockSurface(s);
}

// Identifies a line that has no owner by its contents. Positions and widths are rounded to 1/64
// pixel, so 10.25 enters as 656 and smaller differences give the same key. The number of points
// goes in first.
std::uint64_t HashLine(const DrawCommand& c) {
    std::uint64_t h = 1469598103934665603ull;
    h = Mix(h, static_cast<std::int64_t>(c.points.size()));
    for (const Vector2& p : c.points) {
        h = Mix(h, std::llround(p.x * 64));
        h = Mix(h, std::llround(p.y * 64));
    }
    for (float w : c.widths) h = Mix(h, std::llround(w * 64));
    for (const Color& k : c.colors) h = Mix(h, (std::int64_t(ToByte(k.r)) << 24) | (ToByte(k.g) << 16) | (ToByte(k.b) << 8) | ToByte(k.a));
    if (c.colors.empty()) h = Mix(h, (std::int64_t(ToByte(c.color.r)) << 24) | (ToByte(c.color.g) << 16) | (ToByte(c.color.b) << 8) | ToByte(c.color.a));
    return h | 1;  // never 0, which no line has
}

}  // namespace

// An opaque texture drawn at full alpha can be copied without blending, with the same result and
// less work. Sprite textures are shared between commands, so the mode is set again for each draw.
void SdlRenderer::SetBlendFor(const Texture& t, Uint8 alpha) {
    SDL_SetTextureBlendMode(t.texture, t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKeyView& k) const {
    // Folds the parts of the key into one number. The text is hashed as a view, so looking up a
    // cached text does not copy the string.
    std::size_t h = std::hash<std::string_view>()(k.text);
    h ^= std::hash<std::uint64_t>()(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.size * 131071 + k.wrap * 31 + k.align) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<std::uint32_t>()(k.rgb) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
    SDL_RendererInfo info{};
    // FillRect takes another path on SDL's software renderer, so its kind is asked for once and
    // remembered.
    if (mRenderer && SDL_GetRendererInfo(mRenderer, &info) == 0) mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (TTF_Init() == 0) {
        mTtfReady = true;
    } else {
        Log::Error(std::string("SdlRenderer: text rendering unavailable: ") + TTF_GetError());
    }
    int w = 0, h = 0;
    if (mRenderer) SDL_GetRendererOutputSize(mRenderer, &w, &h);
    // Until SetViewport is called the whole output is drawn to.
    mViewport = {0, 0, w, h};
    mClips.reserve(16);
    mDamage.reserve(kDamageAreas + 1);
    mPendingDamage.reserve(16);
    mLayers.reserve(kLayers);
}

// Textures must go while mRenderer still exists, so the renderer has to outlive this object. Fonts
// are closed before TTF_Quit, which shuts down the library they belong to, and TTF_Quit runs only
// if the start succeeded.
SdlRenderer::~SdlRenderer() {
    ClearCaches();
    if (mCanvas) SDL_DestroyTexture(mCanvas);
    for (auto& [key, font] : mFonts) TTF_CloseFont(font);
    mFonts.clear();
    if (mTtfReady) TTF_Quit();
}

void SdlRenderer::FreeTexture(Texture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

// Drops the textures and the kept source surfaces together with the byte counts that belong to
// them; a count left standing would make Trim throw out new entries too early. Open fonts and the
// canvas are kept.
void SdlRenderer::ClearCaches() {
    for (auto* cache : {&mSprites, &mSliced, &mTurned, &mPlates, &mGradients, &mPolygons}) {
        for (auto& [key, t] : *cache) FreeTexture(t);
        cache->clear();
    }
    mTurnedBytes = 0;
    for (TurnSourceEntry& source : mTurnSources) {
        if (source.surface) SDL_FreeSurface(source.surface);
        source = {};
    }
    for (Layer& l : mLayers) {
        if (l.texture) SDL_DestroyTexture(l.texture);
    }
    mLayers.clear();
    for (auto& [key, e] : mTexts) FreeTexture(e.tex);
    mTexts.clear();
    mTextLru.clear();
    mSpriteBytes = 0;
    mSizes.clear();
}

std::size_t SdlRenderer::CachedTextureCount() const {
    return mSprites.size() + mSliced.size() + mTurned.size() + mPlates.size() + mGradients.size() + mPolygons.size() + mLayers.size() +
           mTexts.size();
}

void SdlRenderer::SetViewport(const SDL_Rect& viewport) {
    // A picture drawn for the earlier viewport may not fit the new one, so the next DrawChanges
    // has to draw everything. With a canvas the viewport is applied when it is shown.
    mViewport = viewport;
    mCanvasHolds = false;
    if (!mRetained) SDL_RenderSetViewport(mRenderer, &mViewport);
}

void SdlRenderer::SetRetained(bool retained) {
    mRetained = retained;
    // Switching the mode changes which target is drawn to, and that target does not hold the
    // current picture yet.
    mCanvasHolds = false;
    if (!retained && mCanvas) {
        SDL_DestroyTexture(mCanvas);
        mCanvas = nullptr;
    }
}

// --- targets ----------------------------------------------------------------------------------

void SdlRenderer::UseTarget() {
    if (mRetained) {
        int w = 0, h = 0;
        if (mCanvas) SDL_QueryTexture(mCanvas, nullptr, nullptr, &w, &h);
        // The canvas follows the viewport's size. A new one has no picture, so mCanvasHolds is
        // cleared below; if it cannot be created, drawing goes on straight to the output and
        // mRetained stays off.
        if (!mCanvas || w != mViewport.w || h != mViewport.h) {
            if (mCanvas) SDL_DestroyTexture(mCanvas);
            mCanvas = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(1, mViewport.w),
                                        std::max(1, mViewport.h));
            if (!mCanvas) {
                Log::Error(std::string("SdlRenderer: no texture to keep the picture in; drawing straight to the window: ") +
                           SDL_GetError());
                mRetained = false;
            } else {
                // The canvas is a finished picture, so showing it replaces the pixels under it and
                // does not blend with them.
                SDL_SetTextureBlendMode(mCanvas, SDL_BLENDMODE_NONE);
            }
            mCanvasHolds = false;
        }
    }
    if (mRetained) {
        SDL_SetRenderTarget(mRenderer, mCanvas);
    } else {
        SDL_SetRenderTarget(mRenderer, nullptr);
        SDL_RenderSetViewport(mRenderer, &mViewport);
    }
    // Applied after each change of target, since the clip has to be that of the target now in use.
    // The top of mClips is already cut to the entries below it.
    SDL_RenderSetClipRect(mRenderer, mClips.empty() ? nullptr : &mClips.back());
}

// Used to compose a texture off screen, without the clips of the screen. The caller must call the
// version without a parameter afterwards to return to the picture and its clip.
void SdlRenderer::UseTarget(SDL_Texture* target) {
    SDL_SetRenderTarget(mRenderer, target);
    SDL_RenderSetClipRect(mRenderer, nullptr);
}

// Copies the canvas to the output and does nothing, returning false, when there is no canvas or it
// holds no complete picture. The render target is left at the output, so the next drawing has to
// go through UseTarget again.
bool SdlRenderer::ShowRetained() {
    if (!mRetained || !mCanvas || !mCanvasHolds) return false;
    SDL_SetRenderTarget(mRenderer, nullptr);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    SDL_RenderSetViewport(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (mViewport.x != 0 || mViewport.y != 0 || mViewport.w != outW || mViewport.h != outH) {
        // The letterbox bars.
        SDL_SetRenderDrawColor(mRenderer, mClearColor.r, mClearColor.g, mClearColor.b, 255);
        SDL_RenderClear(mRenderer);
    }
    SDL_RenderSetViewport(mRenderer, &mViewport);
    // The rectangle starts at 0, 0 because SDL counts it from the viewport's corner, not the
    // output's.
    const SDL_Rect all{0, 0, mViewport.w, mViewport.h};
    SDL_RenderCopy(mRenderer, mCanvas, nullptr, &all);
    return true;
}

// --- frames -----------------------------------------------------------------------------------

void SdlRenderer::Clear(Color color) {
    // Carried out by the next Draw, which skips it when the list paints the whole output opaque
    // first anyway (a full-screen camera clear): one full-screen fill less per frame.
    mClearPending = true;
    mClearColor = ToSdl(color);
    // The alpha is forced to full, so the background is opaque whatever colour was passed.
    mClearColor.a = 255;
}

// Carries out a clear that Clear or DrawChanges asked for. It looks for a first drawing command
// that is a plain, opaque, aligned rectangle over the whole viewport; in that case a fill before
// it would be invisible.
void SdlRenderer::ClearOutput(const DrawList& list) {
    if (!mClearPending) return;
    bool covered = false;
    for (const DrawCommand& c : list) {
        if (c.kind == DrawCommand::Kind::Clip) continue;
        covered = c.kind == DrawCommand::Kind::Image && !c.sprite && c.color.a >= 1 && AxisAligned(c.corners) &&
                  std::min(c.corners[0].x, c.corners[2].x) <= 0 && std::min(c.corners[0].y, c.corners[2].y) <= 0 &&
                  std::max(c.corners[0].x, c.corners[2].x) >= float(mViewport.w) &&
                  std::max(c.corners[0].y, c.corners[2].y) >= float(mViewport.h);
        break;
    }
    if (covered) return;
    // Without this a fill could be blended with what is already there.
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, mClearColor.r, mClearColor.g, mClearColor.b, 255);
    if (mClips.empty()) {
        if (mRetained) {
            SDL_RenderClear(mRenderer);
        } else {
            // The whole output, letterbox bars included.
            SDL_RenderSetViewport(mRenderer, nullptr);
            SDL_RenderClear(mRenderer);
            SDL_RenderSetViewport(mRenderer, &mViewport);
        }
    } else {
        // SDL_RenderClear ignores the clip rectangle, so with a clip in force the area is filled
        // as a rectangle. DrawChanges relies on this to leave the rest of the picture alone.
        SDL_RenderFillRect(mRenderer, &mClips.back());
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

// Draws the whole list. The pending damage is emptied first because everything is repainted
// anyway, and DrawImage then collects the areas that need another pass next time.
void SdlRenderer::Draw(const DrawList& list) {
    ++mFrame;
    mPendingDamage.clear();
    mClips.clear();
    UseTarget();
    ClearOutput(list);
    mClearPending = false;
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    DrawAll(list);
    mClips.clear();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    mCanvasHolds = true;
    mLastDamagePixels = Area(mViewport);
    ShowRetained();
    // Searching the caches costs time, so it is done when the frame number is a multiple of 60,
    // after the picture is complete.
    if (mFrame % 60 == 0) Evict();
}

void SdlRenderer::DrawAll(const DrawList& list) {
    for (const DrawCommand& c : list) DrawOne(c);
}

void SdlRenderer::DrawOne(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Image:
            if (c.color.a > 0) DrawImage(c);
            break;
        case DrawCommand::Kind::Text:
            if (c.color.a > 0) DrawText(c);
            break;
        case DrawCommand::Kind::Polygon:
            if (c.color.a > 0) DrawPolygon(c);
            break;
        // No alpha test here, unlike the other drawing kinds: a polyline can carry its own colours
        // per point, and c.color may not be the one used.
        case DrawCommand::Kind::Polyline:
            DrawPolyline(c);
            break;
        case DrawCommand::Kind::FocusOverlay:
            if (c.color.a > 0) DrawFocusOverlay(c);
            break;
        case DrawCommand::Kind::Clip:
            PushClip(c.rect);
            break;
        case DrawCommand::Kind::Unclip:
            PopClip();
            break;
    }
}

// --- drawing only what changed ------------------------------------------------------------------

void SdlRenderer::ClipsOf(const DrawList& list, std::vector<SDL_Rect>& clips) {
    // The clip in force where each command draws, in the same whole pixels PushClip uses.
    clips.clear();
    // Gives one entry per command, so clips[i] belongs to list[i]. mClips serves as the working
    // stack and is emptied before and after, which means this must not run in the middle of
    // drawing.
    const SDL_Rect all{0, 0, mViewport.w, mViewport.h};
    mClips.clear();
    for (const DrawCommand& c : list) {
        if (c.kind == DrawCommand::Kind::Clip) {
            const int x0 = static_cast<int>(std::floor(c.rect.x)), y0 = static_cast<int>(std::floor(c.rect.y));
            const int x1 = static_cast<int>(std::ceil(c.rect.XMax())), y1 = static_cast<int>(std::ceil(c.rect.YMax()));
            SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            // A nested clip is cut to the one around it, and the outermost to the viewport, so an
            // entry never reaches outside the picture.
            mClips.push_back(Intersect(r, mClips.empty() ? all : mClips.back()));
        } else if (c.kind == DrawCommand::Kind::Unclip && !mClips.empty()) {
            mClips.pop_back();
        }
        // Pushed for Clip and Unclip as well, which keeps the indexes in step with the list. For a
        // Clip the entry is the area it opens.
        clips.push_back(mClips.empty() ? all : mClips.back());
    }
    mClips.clear();
}

// Works out the pixels a command may touch, cut to its clip, and returns false when it draws
// nothing. The box must be at least as large as what is really drawn: if it were too small,
// DrawChanges would leave stale pixels behind. A larger box costs only time.
bool SdlRenderer::Extent(const DrawCommand& c, const SDL_Rect& clip, SDL_Rect& out) {
    SDL_Rect r{0, 0, 0, 0};
    switch (c.kind) {
        case DrawCommand::Kind::Image:
            if (c.color.a <= 0) return false;
            if (AxisAligned(c.corners)) {
                r = WholePixels(c.corners);
            } else {
                float x0 = c.corners[0].x, x1 = x0, y0 = c.corners[0].y, y1 = y0;
                for (const Vector2& p : c.corners) {
                    x0 = std::min(x0, p.x);
                    x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y);
                    y1 = std::max(y1, p.y);
                }
                // A turned raster is the quad's box and a pixel more on each side, placed to the nearest pixel.
                r = OutwardPixels(x0 - 2, y0 - 2, x1 + 2, y1 + 2);
            }
            break;
        case DrawCommand::Kind::Text: {
            SDL_FRect placed;
            // The size of a text is known only once it is rendered, so asking for it fills the
            // text cache; the later draw then finds the texture there.
            if (c.color.a <= 0 || !TextTexture(c, &placed)) return false;
            r = OutwardPixels(placed.x, placed.y, placed.x + placed.w, placed.y + placed.h);
            break;
        }
        case DrawCommand::Kind::Polygon: {
            // The limits start inside out, so a command without points leaves x1 below x0 and is
            // recognised as empty.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const auto& path : c.paths) {
                for (const Vector2& p : path) {
                    x0 = std::min(x0, p.x);
                    y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x);
                    y1 = std::max(y1, p.y);
                }
            }
            if (x1 < x0) return false;
            // The raster made by PolygonTexture is a pixel wider and higher than the outline's
            // box, so the far side gets more room than the near side.
            r = OutwardPixels(x0 - 1, y0 - 1, x1 + 2, y1 + 2);
            break;
        }
        case DrawCommand::Kind::Polyline: {
            if (c.points.empty()) return false;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, w = c.widths.empty() ? 1.0f : 0.0f;
            for (const Vector2& p : c.points) {
                // Points that are not finite are passed over, as one of them would spoil the box.
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            for (float v : c.widths) w = std::max(w, v);
            if (x1 < x0) return false;
            // Half the width, the feather, and the most a gentle turn's mitre reaches out.
            const float reach = (std::max(w * 0.5f, 0.5f) + 1.0f) * 1.1f + 1.0f;
            // For a width of 10, half is 5 and the reach is (5 + 1) * 1.1 + 1 = 7.6 pixels on each
            // side. The widest point sets it for the whole line.
            r = OutwardPixels(x0 - reach, y0 - reach, x1 + reach, y1 + reach);
            break;
        }
        case DrawCommand::Kind::FocusOverlay:
            r = OutwardPixels(c.rect.x, c.rect.y, c.rect.XMax(), c.rect.YMax());
            break;
        case DrawCommand::Kind::Clip:
        case DrawCommand::Kind::Unclip:
            return false;
    }
    out = Intersect(r, clip);
    return out.w > 0 && out.h > 0;
}

// Tells whether drawing this command through a smaller clip gives the same pixels as drawing it
// whole. DrawChanges enlarges its areas around the commands for which the answer is false.
bool SdlRenderer::ExactUnderClip(const DrawCommand& c) {
    // A copy that is not 1:1 samples its picture from where the clip starts, so clipped it would not
    // match the same copy drawn whole: such commands are drawn whole or not at all.
    if (c.kind == DrawCommand::Kind::Text) return c.textScale == 1 || !(c.textScale > 0);
    if (c.kind != DrawCommand::Kind::Image || !c.sprite || !AxisAligned(c.corners)) return true;
    // A partly filled picture is drawn as a piece of its raster, so it is treated as not 1:1.
    if (c.imageMode == DrawImageMode::Filled && c.fillAmount < 1) return false;
    const SDL_Rect dst = WholePixels(c.corners);
    const auto st = mSizes.find(c.owner ? c.owner : c.sprite->Id());
    // Foresees what SizeChanging will decide when the sprite is drawn, but without recording the
    // size; recording it here would change that decision. Both must therefore apply the same rule
    // to the same key.
    const bool changing = st != mSizes.end() && st->second.frame >= mFrame - 1 && !st->second.Holds(dst.w, dst.h);
    return !changing;
}

// Adds an area to draw again and keeps the list short. An area inside one already present is
// dropped, since it would be painted twice.
void SdlRenderer::AddDamage(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (SDL_Rect& d : mDamage) {
        if (Inside(r, d)) return;
    }
    mDamage.push_back(r);
    // Overlapping areas become one; past the bound, the two whose union wastes least are merged.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < mDamage.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < mDamage.size(); ++j) {
                if (!Overlap(mDamage[i], mDamage[j])) continue;
                // A union can reach areas that neither part touched, so the search starts over
                // after each merge until no two overlap.
                mDamage[i] = Union(mDamage[i], mDamage[j]);
                mDamage.erase(mDamage.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    while (mDamage.size() > kDamageAreas) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < mDamage.size(); ++i) {
            for (std::size_t j = i + 1; j < mDamage.size(); ++j) {
                // The waste is what would be repainted without need. Two 10 by 10 areas with a gap
                // of 10 between them have a union of 30 by 10, so 300 - 200 = 100 pixels are
                // wasted; the pair with the least is joined.
                const long long waste = Area(Union(mDamage[i], mDamage[j])) - Area(mDamage[i]) - Area(mDamage[j]);
                if (best < 0 || waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        }
        mDamage[bi] = Union(mDamage[bi], mDamage[bj]);
        // The higher index is erased, so the merged area at the lower one stays in place.
        mDamage.erase(mDamage.begin() + static_cast<std::ptrdiff_t>(bj));
    }
}

// Repaints the places where `list` differs from `shown`, the list now on the target, and returns
// false when there is nothing to repaint. It collects the old and new extent of each differing
// command, widens the areas around copies that must not be cut, and then draws the list once per
// area under a clip. Passing a `shown` that is not what the target holds leaves wrong pixels on
// the screen.
bool SdlRenderer::DrawChanges(const DrawList& shown, const DrawList& list) {
    if (!mCanvasHolds || (mRetained && !mCanvas)) {
        Draw(list);
        return true;
    }
    ++mFrame;
    mDamage.clear();
    // Areas left over from the last drawing, such as sprites that were stretched, count as changed
    // even if their commands are the same. They are taken out before drawing, because DrawImage
    // adds new ones.
    for (const SDL_Rect& r : mPendingDamage) AddDamage(r);
    mPendingDamage.clear();
    ClipsOf(shown, mShownClips);
    ClipsOf(list, mListClips);
    bool full = false;
    // Takes in both where a command was and where it now is, so a moved picture is also removed
    // from its old place. An index equal to the list's size means that this side has no such
    // command.
    auto both = [&](std::size_t i, std::size_t j) {
        SDL_Rect r;
        if (i < shown.size() && Extent(shown[i], mShownClips[i], r)) AddDamage(r);
        if (j < list.size() && Extent(list[j], mListClips[j], r)) AddDamage(r);
    };
    auto changed = [&](std::size_t i, std::size_t j) {
        const DrawCommand& a = shown[i];
        const DrawCommand& b = list[j];
        // If a clip stands where another kind of command stood, the clips of all later commands
        // may be shifted, so comparing them one by one tells nothing; everything is drawn.
        if (a.kind != b.kind && (a.kind == DrawCommand::Kind::Clip || a.kind == DrawCommand::Kind::Unclip ||
                                 b.kind == DrawCommand::Kind::Clip || b.kind == DrawCommand::Kind::Unclip)) {
            full = true;
            return;
        }
        if (a.kind == DrawCommand::Kind::Clip) {
            // Everything under either clip may look different.
            AddDamage(mShownClips[i]);
            AddDamage(mListClips[j]);
            return;
        }
        if (a.kind == DrawCommand::Kind::Polyline && b.kind == DrawCommand::Kind::Polyline && a.owner != 0 && a.owner == b.owner &&
            a.color == b.color && a.widths.size() <= b.widths.size() && a.colors.size() <= b.colors.size() &&
            a.points.size() < b.points.size() && std::equal(a.points.begin(), a.points.end(), b.points.begin()) &&
            std::equal(a.widths.begin(), a.widths.end(), b.widths.begin()) && std::equal(a.colors.begin(), a.colors.end(), b.colors.begin()) &&
            !a.points.empty()) {
            // A line that grew: only its new pieces, from its last old point on, are new on the screen.
            const std::size_t from = a.points.size() - 1;
            DrawCommand& tail = mTail;
            tail.Reset();
            tail.kind = DrawCommand::Kind::Polyline;
            tail.points.assign(b.points.begin() + static_cast<std::ptrdiff_t>(from), b.points.end());
            if (b.widths.size() > from) {
                tail.widths.assign(b.widths.begin() + static_cast<std::ptrdiff_t>(from), b.widths.end());
            } else if (!b.widths.empty()) {
                tail.widths.assign(1, b.widths.back());
            }
            SDL_Rect r;
            if (Extent(tail, mListClips[j], r)) AddDamage(r);
            return;
        }
        both(i, j);
    };
    const std::size_t n0 = shown.size(), n1 = list.size();
    // With equal counts the commands are compared in pairs by position, so a swap in order shows
    // up as two changes.
    if (n0 == n1) {
        for (std::size_t i = 0; i < n0 && !full; ++i) {
            if (!shown[i].DrawsSameAs(list[i])) changed(i, i);
        }
    } else {
        // Commands came or went: what is the same at both ends stays; everything between is new.
        std::size_t p = 0;
        while (p < n0 && p < n1 && shown[p].DrawsSameAs(list[p])) ++p;
        // Counts equal commands from the end, stopping before the part already matched from the
        // start. For A against A, A the first match uses up the only old command, so the second A
        // is seen as new and not matched twice.
        std::size_t s = 0;
        while (s < n0 - p && s < n1 - p && shown[n0 - 1 - s].DrawsSameAs(list[n1 - 1 - s])) ++s;
        for (std::size_t i = p; i < n0 - s && !full; ++i) {
            const DrawCommand::Kind k = shown[i].kind;
            // A clip that came or went alters what its contents look like, so its whole area is
            // added; Extent reports nothing for clips.
            if (k == DrawCommand::Kind::Clip || k == DrawCommand::Kind::Unclip) AddDamage(mShownClips[i]);
            both(i, n1);
        }
        for (std::size_t j = p; j < n1 - s && !full; ++j) {
            const DrawCommand::Kind k = list[j].kind;
            if (k == DrawCommand::Kind::Clip || k == DrawCommand::Kind::Unclip) AddDamage(mListClips[j]);
            both(n0, j);
        }
    }
    if (!full && mDamage.empty()) {
        mLastDamagePixels = 0;
        // The target and the canvas stay as they are, so there is nothing to show again.
        return false;
    }
    // Copies that are not 1:1 are drawn whole: the areas grow until none is cut.
    for (int round = 0; round < 4 && !full; ++round) {
        bool grew = false;
        for (std::size_t j = 0; j < n1; ++j) {
            SDL_Rect r;
            if (ExactUnderClip(list[j]) || !Extent(list[j], mListClips[j], r)) continue;
            bool cut = false;
            // A command is cut when an area touches it without holding all of it. Adding its
            // extent may make the area cut another such command, which is why this is repeated.
            for (const SDL_Rect& d : mDamage) cut = cut || (Overlap(r, d) && !Inside(r, d));
            if (!cut) continue;
            AddDamage(r);
            grew = true;
        }
        if (!grew) break;
        // If the areas are still growing in the fourth round the attempt is given up and
        // everything is drawn.
        if (round == 3) full = true;
    }
    long long area = 0;
    for (const SDL_Rect& d : mDamage) area += Area(d);
    // Draw counts the frame itself, so the step taken above is taken back first. Counting twice
    // would make sizes drawn in the previous frame look older than they are to SizeChanging.
    if (full || double(area) > kDamageShareForFullFrame * double(Area(mViewport))) {
        --mFrame;
        Draw(list);
        return true;
    }
    mLastDamagePixels = area;
    for (const SDL_Rect& d : mDamage) {
        mClips.clear();
        // The area is the bottom of the clip stack, so each clip from the list is cut to it and
        // nothing outside is painted.
        mClips.push_back(d);
        UseTarget();
        // The background has to be restored inside the area before drawing over it, or translucent
        // pictures would be blended onto their own old pixels. The colour is the one last given to
        // Clear.
        mClearPending = true;
        ClearOutput(list);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        for (std::size_t j = 0; j < n1; ++j) {
            const DrawCommand& c = list[j];
            SDL_Rect r;
            // Clip and Unclip are carried out in any case, so the stack is right for the commands
            // that follow; other commands run only if they touch this area. The order of the list
            // is kept, as later commands cover earlier ones.
            if (c.kind == DrawCommand::Kind::Clip || c.kind == DrawCommand::Kind::Unclip || (Extent(c, mListClips[j], r) && Overlap(r, d))) {
                DrawOne(c);
            }
        }
    }
    mClearPending = false;
    mClips.clear();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    // No eviction here: what lies outside the changed areas was not touched, yet is still on the screen.
    ShowRetained();
    return true;
}

// --- clipping ---------------------------------------------------------------------------------

void SdlRenderer::PushClip(const Rect& r) {
    // Rounded outward in the same way as in ClipsOf. If the two differed, the measured extents
    // would no longer match what is drawn.
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
    PushClipRect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

void SdlRenderer::PushClipRect(const SDL_Rect& r) {
    SDL_Rect rect = r;
    // Storing the already cut rectangle lets PopClip restore the outer clip from the top of the
    // stack alone.
    if (!mClips.empty()) rect = Intersect(rect, mClips.back());
    mClips.push_back(rect);
    SDL_RenderSetClipRect(mRenderer, &rect);
}

void SdlRenderer::PopClip() {
    // An Unclip without a matching Clip is ignored.
    if (!mClips.empty()) mClips.pop_back();
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
    } else {
        SDL_RenderSetClipRect(mRenderer, &mClips.back());
    }
}

// --- solid fills ------------------------------------------------------------------------------

const SdlRenderer::Texture* SdlRenderer::PlateTexture(std::uint32_t rgb) {
    // A viewport-sized opaque texture of one colour, blended with an alpha modulation. On the
    // software renderer this takes SDL's constant-alpha blit, several times faster than a blended
    // rectangle fill, which matters for full-screen faders and the focus overlay.
    const std::uint64_t key = (static_cast<std::uint64_t>(rgb) << 32) ^
                              (static_cast<std::uint64_t>(mViewport.w & 0xFFFF) << 16) ^
                              static_cast<std::uint64_t>(mViewport.h & 0xFFFF);
    auto it = mPlates.find(key);
    if (it != mPlates.end()) {
        it->second.lastUse = mFrame;
        return &it->second;
    }
    // At most four plates are kept, because each is as large as the viewport; the one unused for
    // longest makes room.
    if (mPlates.size() >= 4) {
        auto oldest = std::min_element(mPlates.begin(), mPlates.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        FreeTexture(oldest->second);
        mPlates.erase(oldest);
    }
    const int w = std::max(1, mViewport.w), h = std::max(1, mViewport.h);
    // The format has no alpha channel, so the texture's transparency comes from the alpha
    // modulation set by FillRect alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Texture& e = mPlates[key];
    e = {t, w, h, mFrame, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4};
    return &e;
}

// Fills an aligned rectangle. Opaque colours, and any colour on an accelerated renderer, use SDL's
// own fill; translucent ones on the software renderer copy a part of a plate. Every path leaves
// the draw blend mode at blending, which the other methods count on.
void SdlRenderer::FillRect(const SDL_FRect& r, Color color) {
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Color k = ToSdl(color);
    if (k.a == 0) return;
    if (k.a == 255 || !mSoftware) {
        // Opaque fills skip blending: the software renderer's blended fill is several times slower.
        SDL_SetRenderDrawBlendMode(mRenderer, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(mRenderer, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(mRenderer, &r);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        return;
    }
    const Texture* plate = PlateTexture((std::uint32_t(k.r) << 16) | (std::uint32_t(k.g) << 8) | k.b);
    // If no plate can be made the ordinary fill gives the same look, just slower.
    if (!plate) {
        SDL_SetRenderDrawColor(mRenderer, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(mRenderer, &r);
        return;
    }
    // Whole pixels, so the blit is 1:1 and never stretched.
    const int x0 = std::max(0, static_cast<int>(std::lround(r.x))), y0 = std::max(0, static_cast<int>(std::lround(r.y)));
    // The plate covers the viewport from 0, 0, so limiting the rectangle to the plate's size
    // removes only what lies off the picture.
    const int x1 = std::min(plate->width, static_cast<int>(std::lround(r.x + r.w)));
    const int y1 = std::min(plate->height, static_cast<int>(std::lround(r.y + r.h)));
    if (x1 <= x0 || y1 <= y0) return;
    // Source and target are the same rectangle: the plate is one colour, so any part of it will
    // do, and equal sizes keep the copy unscaled.
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    SDL_SetTextureAlphaMod(plate->texture, k.a);
    SDL_RenderCopy(mRenderer, plate->texture, &src, &src);
}

void SdlRenderer::DrawSolid(const DrawCommand& c) {
    if (AxisAligned(c.corners)) {
        const float x0 = std::min(c.corners[0].x, c.corners[2].x), x1 = std::max(c.corners[0].x, c.corners[2].x);
        const float y0 = std::min(c.corners[0].y, c.corners[2].y), y1 = std::max(c.corners[0].y, c.corners[2].y);
        FillRect({x0, y0, x1 - x0, y1 - y0}, c.color);
        return;
    }
    // A turned rectangle is drawn as two triangles that share the diagonal from corner 0 to corner
    // 2.
    const SDL_Color k = ToSdl(c.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{c.corners[i].x, c.corners[i].y}, k, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, nullptr, v, 4, idx, 6);
}

// --- images -----------------------------------------------------------------------------------

bool SdlRenderer::SizeChanging(std::uint64_t key, int width, int height) {
    // A size that differs from the two drawn last, the frame before, is a size in motion (a scale tween).
    SizeState& st = mSizes[key];
    // A size counts as moving if the key was drawn in the frame just before with neither of its
    // two last sizes. Two are remembered so that one picture alternating between two sizes is not
    // mistaken for an animation.
    const bool changing = st.frame >= mFrame - 1 && st.frame < mFrame && !st.Holds(width, height);
    // The first call in a frame records the size, and further calls with the same key in that
    // frame leave it alone. The old size moves to the second place only when the new one differs.
    if (st.frame != mFrame) {
        if (width != st.width || height != st.height) {
            st.otherWidth = st.width;
            st.otherHeight = st.height;
            st.width = width;
            st.height = height;
        }
        st.frame = mFrame;
    }
    return changing;
}

// Returns the sprite's texture for a drawn size, from the cache or newly rasterised, or null if it
// cannot be made. `exact` skips the test for moving sizes, and `approximate` is set when the
// result is coarser than asked and has to be stretched. The pointer leads into the cache, so it
// should be used before anything can evict the entry.
const SdlRenderer::Texture* SdlRenderer::SpriteTexture(const Sprite& sprite, int width, int height, std::uint64_t owner,
                                                      bool exact, bool flipH, bool flipV, bool* approximate) {
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    // A sprite whose drawn size changes from frame to frame (a scale tween) is rasterised on a coarse size
    // grid and stretched, so the animation does not rasterise every frame; once the size holds still it
    // gets an exact raster again.
    if (!exact && SizeChanging(owner ? owner : sprite.Id(), width, height)) {
        // Rounded up to the next multiple of 16, so a sprite growing from 81 to 96 pixels uses a
        // single raster of 96 all the way.
        width = (width + kAnimatedStep - 1) / kAnimatedStep * kAnimatedStep;
        height = (height + kAnimatedStep - 1) / kAnimatedStep * kAnimatedStep;
        if (approximate) *approximate = true;
    }
    const std::uint64_t key = SpriteKey(sprite.Id(), width, height, flipH, flipV);
    auto it = mSprites.find(key);
    if (it != mSprites.end()) {
        it->second.lastUse = mFrame;
        // An entry without a texture records an earlier failure; finding it here avoids decoding
        // and logging again.
        return it->second.texture ? &it->second : nullptr;
    }
    SDL_Surface* s = Rasterise(sprite, width, height);
    if (s && (s->w != width || s->h != height)) {
        // A PNG has the pixels it has, and an SVG keeps its aspect (a square one asked for 82 × 81 pixels
        // gives 81 × 81): scaled once to the drawn size, with the same filter a scaled copy uses, so every
        // frame copies it 1:1.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* sized = argb ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        // If a conversion or the stretch fails, the unscaled surface is kept and the copy to the
        // screen scales it. After a success `sized` is cleared so the cleanup below does not free
        // the surface now held in s.
        if (sized && SDL_SoftStretchLinear(argb, nullptr, sized, nullptr) == 0) {
            SDL_FreeSurface(s);
            s = sized;
            sized = nullptr;
        }
        if (sized) SDL_FreeSurface(sized);
        if (argb) SDL_FreeSurface(argb);
    }
    // The entry is created before the failure test, since an empty one is what marks a broken
    // picture.
    Texture& e = mSprites[key];
    e.lastUse = mFrame;
    if (!s) {
        // Remembered as a failed entry so a broken picture logs once, not every frame.
        Log::Error("SdlRenderer: cannot decode picture " + (sprite.Name().empty() ? std::string("(unnamed)") : sprite.Name()) +
                   ": " + IMG_GetError());
        return nullptr;
    }
    if (flipH || flipV) {
        // Flip works on 32-bit pixels only, so other formats are converted first. The mirrored
        // raster has its own key, as the flips are part of it.
        SDL_Surface* argb = s->format->BytesPerPixel == 4 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb && argb != s) {
            SDL_FreeSurface(s);
            s = argb;
        }
        Flip(s, flipH, flipV);
    }
    e.texture = SDL_CreateTextureFromSurface(mRenderer, s);
    e.width = s->w;
    e.height = s->h;
    e.bytes = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
    // Read from the surface while it still exists; SetBlendFor later uses the answer to skip
    // blending.
    e.opaque = IsOpaque(s);
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    mSpriteBytes += e.bytes;
    if (mSpriteBytes > kSpriteBudget) Evict();
    // Eviction may have removed entries, so the result is looked up again and not taken from the
    // earlier reference. The new entry carries the current frame and is not among those dropped.
    const auto again = mSprites.find(key);
    return again != mSprites.end() && again->second.texture ? &again->second : nullptr;
}

// Composes a nine-part panel once per size, border and scale, and returns it as one texture. Null
// tells DrawImage to draw the pieces straight to the screen instead, which happens while the size
// is moving or when a texture cannot be made.
const SdlRenderer::Texture* SdlRenderer::SlicedTexture(const DrawCommand& c, int width, int height) {
    const Sprite& sprite = *c.sprite;
    // A panel composed for a size in motion would be used for one frame and then thrown away.
    if (SizeChanging(c.owner ? c.owner : sprite.Id(), width, height)) return nullptr;
    std::uint64_t key = Mix(1469598103934665603ull, static_cast<std::int64_t>(sprite.Id()));
    key = Mix(key, width);
    key = Mix(key, height);
    // Borders are keyed to 1/64 pixel and the scale to 1/4096, so tiny rounding differences still
    // find the same panel.
    for (int i = 0; i < 4; ++i) key = Mix(key, std::llround(c.border[i] * 64));
    key = Mix(key, std::llround(c.borderScale * 4096));
    auto it = mSliced.find(key);
    if (it != mSliced.end()) {
        it->second.lastUse = mFrame;
        return &it->second;
    }
    const float bs = c.borderScale > 0 ? c.borderScale : 1.0f;
    // The whole picture is rasterised at the border scale, so corners are copied at their own
    // size. It is asked for as exact with no owner, which keeps this inner size out of the record
    // of drawn sizes.
    const Texture* raster = SpriteTexture(sprite, static_cast<int>(std::lround(float(sprite.Width()) * bs)),
                                          static_cast<int>(std::lround(float(sprite.Height()) * bs)), 0, true, false, false, nullptr);
    if (!raster) return nullptr;
    SDL_Texture* panel = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!panel) return nullptr;
    if (mSliced.size() >= kSlicedEntries) {
        auto oldest = std::min_element(mSliced.begin(), mSliced.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        FreeTexture(oldest->second);
        mSliced.erase(oldest);
    }
    // The nine pieces copied, not blended, into a clear texture: blending the panel later then puts
    // exactly the pixels on the screen that blending each piece would.
    UseTarget(panel);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderClear(mRenderer);
    SDL_SetTextureBlendMode(raster->texture, SDL_BLENDMODE_NONE);
    // The raster may still carry the tint of an earlier draw; the panel must hold the plain
    // colours, since DrawImage tints it on each copy.
    SDL_SetTextureColorMod(raster->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(raster->texture, 255);
    // Upright corners in the panel's own pixels with y pointing down: bottom-left, top-left,
    // top-right, bottom-right, the order DrawQuadPiece expects.
    const Vector2 local[4] = {{0, float(height)}, {0, 0}, {float(width), 0}, {float(width), float(height)}};
    DrawSlicedPieces(c, *raster, local, float(width), float(height));
    // The raster is shared with other drawing, so its blend mode is put back before anyone else
    // uses it.
    SDL_SetTextureBlendMode(raster->texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    // Back to the picture with the clip that was in force, so the command being drawn can go on.
    UseTarget();
    SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_BLEND);
    Texture& e = mSliced[key];
    e = {panel, width, height, mFrame, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, false};
    return &e;
}

// Copies part of a texture onto part of a quad. u0 to v1 give the place in the quad and tu0 to tv1
// the place in the texture, both as fractions with v pointing up. Quarter turns and aligned pieces
// use SDL's copy calls; other angles are drawn as two triangles.
void SdlRenderer::DrawQuadPiece(SDL_Texture* tex, int texW, int texH, const Vector2 corners[4], float u0, float v0,
                                float u1, float v1, float tu0, float tv0, float tu1, float tv1) {
    // Pieces without size occur when a border is zero or squeezed panels have no middle, and are
    // skipped.
    if (u1 <= u0 || v1 <= v0) return;
    Vector2 piece[4] = {QuadPoint(corners, u0, v0), QuadPoint(corners, u0, v1), QuadPoint(corners, u1, v1),
                        QuadPoint(corners, u1, v0)};
    // Texture rows run top-down: v (up) = 1 - y / height.
    const float sx0 = tu0 * float(texW), sx1 = tu1 * float(texW);
    // The vertical ends change places because texture rows count downwards: the top quarter, 0.75
    // to 1 in v, of a 100 pixel texture is rows 0 to 25.
    const float sy0 = (1 - tv1) * float(texH), sy1 = (1 - tv0) * float(texH);
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
    // Both ends are rounded before subtracting, so neighbouring pieces share the same texel
    // boundary.
    src.w = static_cast<int>(std::lround(sx1)) - src.x;
    src.h = static_cast<int>(std::lround(sy1)) - src.y;
    if (QuarterTurned(piece)) {
        // SDL's software renderer draws such a quad as an unturned copy, so it is blitted turned
        // instead: a clockwise angle of 90° (the picture's x axis pointing down) or 270°, mirrored
        // top-bottom when its y axis points the other way.
        if (src.w <= 0 || src.h <= 0) return;
        const Vector2 u = piece[3] - piece[0], v = piece[1] - piece[0];
        const bool down = u.y > 0;
        const bool flipV = down ? v.x < 0 : v.x > 0;
        const float w = glm::length(u), h = glm::length(v);
        const Vector2 c = (piece[0] + piece[2]) * 0.5f;
        // SDL turns the rectangle around its own centre, so it is given unturned, with the
        // picture's width and height, centred where the piece lies.
        const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        SDL_RenderCopyExF(mRenderer, tex, &src, &dst, down ? 90.0 : 270.0, nullptr, flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    if (AxisAligned(piece)) {
        // The corners carry the flip: the picture is mirrored if its right edge lies left of its
        // left edge, or its top below its bottom.
        const bool flipH = piece[3].x < piece[0].x;
        const bool flipV = piece[1].y > piece[0].y;
        const float x0 = std::min(piece[0].x, piece[3].x), x1 = std::max(piece[0].x, piece[3].x);
        const float y0 = std::min(piece[0].y, piece[1].y), y1 = std::max(piece[0].y, piece[1].y);
        if (src.w <= 0 || src.h <= 0) return;
        // Whole destination pixels keep 1:1 blits unscaled (sharp pictures, fast software blits).
        const int rx0 = static_cast<int>(std::lround(x0)), ry0 = static_cast<int>(std::lround(y0));
        // Edges are rounded rather than widths, so the pieces of a panel touch without seams or
        // overlap.
        const SDL_Rect dst{rx0, ry0, static_cast<int>(std::lround(x1)) - rx0, static_cast<int>(std::lround(y1)) - ry0};
        if (dst.w <= 0 || dst.h <= 0) return;
        if (!flipH && !flipV) {
            SDL_RenderCopy(mRenderer, tex, &src, &dst);
        } else {
            const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(mRenderer, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    SDL_Vertex v[4];
    const float tus[4] = {tu0, tu0, tu1, tu1};
    const float tvs[4] = {tv0, tv1, tv1, tv0};
    // The vertices are white, so the texture's own colours come through; v is turned over because
    // SDL counts it from the top.
    for (int i = 0; i < 4; ++i) v[i] = {{piece[i].x, piece[i].y}, {255, 255, 255, 255}, {tus[i], 1 - tvs[i]}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, tex, v, 4, idx, 6);
}

// Lays a three by three grid over the quad and draws each cell from the matching cell of the
// texture. The corners keep their border size while the edges and the middle stretch.
void SdlRenderer::DrawSlicedPieces(const DrawCommand& c, const Texture& t, const Vector2 corners[4], float quadW, float quadH) {
    const Sprite& sprite = *c.sprite;
    const float bs = c.borderScale > 0 ? c.borderScale : 1.0f;
    // Border in quad fractions (screen) and in texture fractions.
    float l = c.border.x * bs, b = c.border.y * bs, r = c.border.z * bs, tp = c.border.w * bs;
    // A quad smaller than its borders squeezes them in proportion.
    const float sx = (l + r) > quadW ? quadW / (l + r) : 1.0f;
    // With borders of 20 and 20 on a quad 30 wide, the factor is 30 / 40 = 0.75 and both become
    // 15. The grid lines then lie at 0, 0.5, 0.5 and 1, and the empty middle column is skipped.
    const float sy = (b + tp) > quadH ? quadH / (b + tp) : 1.0f;
    l *= sx;
    r *= sx;
    b *= sy;
    tp *= sy;
    const float us[4] = {0, l / quadW, 1 - r / quadW, 1};
    const float vs[4] = {0, b / quadH, 1 - tp / quadH, 1};
    const float sw = float(std::max(1, sprite.Width())), sh = float(std::max(1, sprite.Height()));
    // Taken from the sprite's own size and not scaled or squeezed, as they say where the borders
    // are in the picture: a border of 12 in a width of 48 is at 0.25 at any raster size.
    const float tus[4] = {0, c.border.x / sw, 1 - c.border.z / sw, 1};
    const float tvs[4] = {0, c.border.y / sh, 1 - c.border.w / sh, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            DrawQuadPiece(t.texture, t.width, t.height, corners, us[i], vs[j], us[i + 1], vs[j + 1], tus[i], tvs[j], tus[i + 1],
                          tvs[j + 1]);
        }
    }
}

namespace {

// The turn of a quad: its picture's x axis (u) and up axis (v) in draw pixels, u's angle quantised to half
// a degree, and whether the picture is mirrored.
struct Turn {
    // Half degrees from 0 to 719, counted clockwise on the screen because y points down.
    int step = 0;
    bool mirrored = false;
    Vector2 u{1, 0};
    Vector2 v{0, -1};
};

Turn TurnOf(const Vector2 c[4]) {
    constexpr int kSteps = 720;
    const Vector2 du = c[3] - c[0], dv = c[1] - c[0];
    Turn t;
    const float a = std::atan2(du.y, du.x);
    // 45 degrees give step 90. The remainder of a negative number is negative in C++, so a full
    // turn is added and the remainder taken again: -1 becomes 719.
    t.step = ((static_cast<int>(std::lround(a / (2 * kPi) * kSteps)) % kSteps) + kSteps) % kSteps;
    t.mirrored = du.x * dv.y - du.y * dv.x > 0;  // a picture the right way round has v to u's left (y down)
    const float q = float(t.step) * 2 * kPi / kSteps;
    t.u = {std::cos(q), std::sin(q)};
    // Rebuilt from the rounded angle instead of the quad's own edge, so u and v are exactly at
    // right angles and quads with the same step give the same raster.
    t.v = Vector2{t.u.y, -t.u.x} * (t.mirrored ? -1.0f : 1.0f);
    return t;
}

// Bilinear sample of a straight-alpha ARGB8888 surface at texel coordinates (x, y), outside is clear;
// colours are weighted by their alpha so clear texels do not darken the edge. Weights in 1/256 steps and
// integer sums: a turning picture samples every pixel of its raster for each new angle, often once a frame.
Uint32 Sample(const SDL_Surface* s, float x, float y) {
    // Wholly outside (or not a number): clear, without looking at a texel.
    if (!(x > -1.0f && y > -1.0f && x < float(s->w) && y < float(s->h))) return 0;
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    // The part after the whole texel, in steps of 1/256 and rounded; the four products of two such
    // weights always add up to 65536.
    const std::uint32_t wx = static_cast<std::uint32_t>((x - fx0) * 256.0f + 0.5f);
    const std::uint32_t wy = static_cast<std::uint32_t>((y - fy0) * 256.0f + 0.5f);
    const std::uint32_t weights[4] = {(256 - wx) * (256 - wy), wx * (256 - wy), (256 - wx) * wy, wx * wy};
    std::uint64_t acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        const int sy = y0 + j;
        // Neighbours outside the picture add nothing, which makes the outer edge fade out
        // smoothly.
        if (sy < 0 || sy >= s->h) continue;
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
        for (int i = 0; i < 2; ++i) {
            const int sx = x0 + i;
            if (sx < 0 || sx >= s->w) continue;
            const Uint32 p = row[sx];
            // The colour's weight is its alpha times its position weight, so a clear texel next to
            // a red one lowers the result's alpha but does not mix its own colour in.
            const std::uint64_t a = std::uint64_t(p >> 24) * weights[j * 2 + i];
            acc[0] += a;
            acc[1] += ((p >> 16) & 0xFF) * a;
            acc[2] += ((p >> 8) & 0xFF) * a;
            acc[3] += (p & 0xFF) * a;
        }
    }
    // All four texels are clear; leaving here also avoids dividing by zero below.
    if (acc[0] == 0) return 0;
    const float inverse = 1.0f / float(acc[0]);
    auto byte = [](float v) { return static_cast<Uint32>(std::min(v + 0.5f, 255.0f)); };
    // Alpha is divided by the total weight of 65536, with half of it added to round to the nearest
    // value.
    const Uint32 alpha = static_cast<Uint32>(std::min<std::uint64_t>((acc[0] + 32768) >> 16, 255));
    return (alpha << 24) | (byte(float(acc[1]) * inverse) << 16) | (byte(float(acc[2]) * inverse) << 8) |
           byte(float(acc[3]) * inverse);
}

}  // namespace

// Gives a raster of the sprite already turned, and in `at` the whole-pixel rectangle to copy it
// to. Angle, size and mirroring are in the key but the position is not, so a picture that only
// moves uses the same texture. Null means that it could not be made.
const SdlRenderer::Texture* SdlRenderer::TurnedTexture(const DrawCommand& c, float quadW, float quadH, SDL_Rect& at) {
    const Sprite& sprite = *c.sprite;
    const int w = std::clamp(static_cast<int>(std::lround(quadW)), 1, 4096), h = std::clamp(static_cast<int>(std::lround(quadH)), 1, 4096);
    const Turn turn = TurnOf(c.corners);
    // The box of the turned picture: each axis adds its share of both sides. A picture of 100 by
    // 50 at 45 degrees needs about 0.707 * 150 = 106.1 pixels each way, which becomes 107 + 2 =
    // 109.
    const float bw = std::fabs(turn.u.x) * float(w) + std::fabs(turn.v.x) * float(h);
    const float bh = std::fabs(turn.u.y) * float(w) + std::fabs(turn.v.y) * float(h);
    const int sw = static_cast<int>(std::ceil(bw)) + 2, sh = static_cast<int>(std::ceil(bh)) + 2;
    const Vector2 centre = (c.corners[0] + c.corners[2]) * 0.5f;
    // Set before the cache is searched, because the place depends on this command even when the
    // raster is an old one.
    at = {static_cast<int>(std::lround(centre.x - float(sw) * 0.5f)), static_cast<int>(std::lround(centre.y - float(sh) * 0.5f)), sw, sh};
    std::uint64_t key = Mix(1469598103934665603ull, static_cast<std::int64_t>(sprite.Id()));
    key = Mix(key, w);
    key = Mix(key, h);
    // The mirrored picture takes the odd number next to its angle, so the two do not share an
    // entry.
    key = Mix(key, turn.step * 2 + (turn.mirrored ? 1 : 0));
    auto it = mTurned.find(key);
    if (it != mTurned.end()) {
        it->second.lastUse = mFrame;
        return it->second.texture ? &it->second : nullptr;
    }
    // Entered before the work begins; if that fails the empty entry stays and stops the same
    // raster from being tried again each frame.
    Texture& e = mTurned[key];
    e.lastUse = mFrame;
    SDL_Surface* src = TurnSource(sprite, w, h);
    SDL_Surface* out = src ? SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (!out) return nullptr;
    // Each pixel of the turned raster looks back into the picture: along u across, along v up.
    const float scaleX = float(src->w) / float(w), scaleY = float(src->h) / float(h);
    for (int y = 0; y < sh; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < sw; ++x) {
            // Measured from the centre of the pixel to the centre of the raster, the point around
            // which the picture is turned.
            const Vector2 d{float(x) + 0.5f - float(sw) * 0.5f, float(y) + 0.5f - float(sh) * 0.5f};
            const float u = (d.x * turn.u.x + d.y * turn.u.y) + float(w) * 0.5f;
            const float v = (d.x * turn.v.x + d.y * turn.v.y) + float(h) * 0.5f;
            // v points up and rows run down, so the height is subtracted. Half a texel is taken
            // off because Sample counts from texel centres. The scales matter for a PNG, whose
            // surface keeps its own size.
            row[x] = Sample(src, u * scaleX - 0.5f, (float(h) - v) * scaleY - 0.5f);
        }
    }
    e.texture = SDL_CreateTextureFromSurface(mRenderer, out);
    e.width = sw;
    e.height = sh;
    e.bytes = static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh) * 4;
    SDL_FreeSurface(out);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    mTurnedBytes += e.bytes;
    // The raster just made belongs to the current frame, so Trim does not remove it even if it
    // alone is over the budget.
    Trim(mTurned, mTurnedBytes, kTurnedBudget);
    const auto kept = mTurned.find(key);
    return kept != mTurned.end() && kept->second.texture ? &kept->second : nullptr;
}

// Returns the upright picture that TurnedTexture samples, keeping a few of them so a spinning
// sprite is not decoded for each angle. The surface belongs to its slot: callers must not free it,
// and it can be replaced by a later call.
SDL_Surface* SdlRenderer::TurnSource(const Sprite& sprite, int width, int height) {
    std::uint64_t key = Mix(1099511628211ull, static_cast<std::int64_t>(sprite.Id()));
    key = Mix(key, width);
    key = Mix(key, height);
    TurnSourceEntry* slot = &mTurnSources[0];
    for (TurnSourceEntry& source : mTurnSources) {
        if (source.surface && source.key == key) {
            source.lastUse = mFrame;
            return source.surface;
        }
        // Picks the slot to fill if nothing matches: an empty one if there is any, else the one
        // unused for longest.
        if (!source.surface || (slot->surface && source.lastUse < slot->lastUse)) slot = &source;
    }
    SDL_Surface* raw = Rasterise(sprite, width, height);
    SDL_Surface* argb = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!argb) return nullptr;
    // The old surface is freed only now that its replacement exists, so a picture that fails to
    // decode does not cost another its place.
    if (slot->surface) SDL_FreeSurface(slot->surface);
    *slot = {key, argb, mFrame};
    return argb;
}

// Removes the least recently used entries until the total fits the budget. `bytes` must be the
// running count for this very cache.
void SdlRenderer::Trim(std::unordered_map<std::uint64_t, Texture>& cache, std::size_t& bytes, std::size_t budget) {
    while (bytes > budget && !cache.empty()) {
        auto oldest = std::min_element(cache.begin(), cache.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        // The oldest entry is from this frame, so all of them are; the budget may be exceeded for
        // a while rather than removing a texture the current frame may still draw.
        if (oldest->second.lastUse >= mFrame) break;  // everything is drawn this frame
        bytes -= std::min(bytes, oldest->second.bytes);
        FreeTexture(oldest->second);
        cache.erase(oldest);
    }
}

// Chooses how a picture is drawn: a plain fill without a sprite, a composed panel, a 1:1 copy, a
// turned raster, or a part of the raster for partial fills. Extent and ExactUnderClip rest on
// these same choices, so a new way of drawing must be reflected there.
void SdlRenderer::DrawImage(const DrawCommand& c) {
    if (!c.sprite) {
        DrawSolid(c);
        return;
    }
    const Sprite& sprite = *c.sprite;
    const float quadW = glm::length(c.corners[3] - c.corners[0]);
    const float quadH = glm::length(c.corners[1] - c.corners[0]);
    // Sides this short show nothing and would lead to divisions by almost zero further on.
    if (quadW < 0.01f || quadH < 0.01f) return;
    const bool aligned = AxisAligned(c.corners);
    const SDL_Rect dst = aligned ? WholePixels(c.corners) : SDL_Rect{0, 0, 0, 0};
    if (aligned && (dst.w <= 0 || dst.h <= 0)) return;
    const SDL_Color k = ToSdl(c.color);
    // A sliced picture without any border has nothing to hold fixed and is drawn as an ordinary
    // one.
    const bool sliced = c.imageMode == DrawImageMode::Sliced &&
                        (c.border.x > 0 || c.border.y > 0 || c.border.z > 0 || c.border.w > 0);

    if (sliced) {
        // Composed panels are upright, so a mirrored quad goes on to the pieces, which follow the
        // corners.
        if (aligned && !(c.corners[3].x < c.corners[0].x) && !(c.corners[1].y > c.corners[0].y)) {
            if (const Texture* panel = SlicedTexture(c, dst.w, dst.h)) {
                SDL_SetTextureColorMod(panel->texture, k.r, k.g, k.b);
                SDL_SetTextureAlphaMod(panel->texture, k.a);
                SDL_RenderCopy(mRenderer, panel->texture, nullptr, &dst);
                return;
            }
        }
        // Turned, flipped or changing size: the pieces straight onto the screen. Corners stay at their
        // border size: the whole picture is rasterised at the border scale.
        const float bs = c.borderScale > 0 ? c.borderScale : 1.0f;
        const Texture* t = SpriteTexture(sprite, static_cast<int>(std::lround(float(sprite.Width()) * bs)),
                                         static_cast<int>(std::lround(float(sprite.Height()) * bs)), 0, true, false, false, nullptr);
        if (!t) return;
        SDL_SetTextureColorMod(t->texture, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t->texture, k.a);
        SetBlendFor(*t, k.a);
        DrawSlicedPieces(c, *t, c.corners, quadW, quadH);
        return;
    }

    const bool partial = c.imageMode == DrawImageMode::Filled && c.fillAmount < 1;
    if (aligned && !partial) {
        // The picture rasterised at the whole pixels it covers (flipped once if it is drawn flipped) and
        // copied 1:1.
        const bool flipH = c.corners[3].x < c.corners[0].x;
        const bool flipV = c.corners[1].y > c.corners[0].y;
        bool approximate = false;
        const Texture* t = SpriteTexture(sprite, dst.w, dst.h, c.owner, false, flipH, flipV, &approximate);
        if (!t) return;
        SDL_SetTextureColorMod(t->texture, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t->texture, k.a);
        SetBlendFor(*t, k.a);
        SDL_RenderCopy(mRenderer, t->texture, nullptr, &dst);
        // Stretched from a coarse raster while its size moves: drawn again exactly once it holds still.
        if (approximate) mPendingDamage.push_back(mClips.empty() ? dst : Intersect(dst, mClips.back()));
        return;
    }

    if (!aligned && !partial) {
        // Turned: a raster turned once (to half a degree) and copied 1:1.
        SDL_Rect at;
        if (const Texture* t = TurnedTexture(c, quadW, quadH, at)) {
            SDL_SetTextureColorMod(t->texture, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(t->texture, k.a);
            SDL_RenderCopy(mRenderer, t->texture, nullptr, &at);
        }
        return;
    }
    // The small amount taken off keeps a rounding error in the length from adding a pixel: 100.005
    // gives 100 and not 101.
    const int rasterW = aligned ? dst.w : static_cast<int>(std::ceil(quadW - 0.01f));
    const int rasterH = aligned ? dst.h : static_cast<int>(std::ceil(quadH - 0.01f));
    const Texture* t = SpriteTexture(sprite, rasterW, rasterH, c.owner, false, false, false, nullptr);
    if (!t) return;
    SDL_SetTextureColorMod(t->texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t->texture, k.a);
    SetBlendFor(*t, k.a);
    if (partial) {
        // A share of 0.25 shows a quarter of the quad together with the matching quarter of the
        // texture, so the picture is uncovered and not squeezed. From origin 1 across, that is the
        // part from 0.75 to 1.
        const float f = std::clamp(c.fillAmount, 0.0f, 1.0f);
        if (f <= 0) return;
        if (c.fillMethod == FillMethod::Horizontal) {
            if (c.fillOrigin == 1) {
                DrawQuadPiece(t->texture, t->width, t->height, c.corners, 1 - f, 0, 1, 1, 1 - f, 0, 1, 1);
            } else {
                DrawQuadPiece(t->texture, t->width, t->height, c.corners, 0, 0, f, 1, 0, 0, f, 1);
            }
        } else if (c.fillMethod == FillMethod::Vertical) {
            if (c.fillOrigin == 1) {
                DrawQuadPiece(t->texture, t->width, t->height, c.corners, 0, 1 - f, 1, 1, 0, 1 - f, 1, 1);
            } else {
                DrawQuadPiece(t->texture, t->width, t->height, c.corners, 0, 0, 1, f, 0, 0, 1, f);
            }
        } else {
            DrawFilledRadial(c, *t);
        }
        return;
    }
    DrawQuadPiece(t->texture, t->width, t->height, c.corners, 0, 0, 1, 1, 0, 0, 1, 1);
}

void SdlRenderer::DrawFilledRadial(const DrawCommand& c, const Texture& t) {
    // The filled part is a fan from the fill centre, in the picture's unit square (v up), bounded by
    // the rays at the start and end angles and the square's corners between them.
    const int k = ((c.fillOrigin % 4) + 4) % 4;
    Vector2 centre{0.5f, 0.5f};
    float start = 0, range = 360;
    // The centre is a corner, and the quarter circle between its two edges is filled. Each step of
    // the origin goes to the next corner and turns the start by 90 degrees.
    if (c.fillMethod == FillMethod::Radial90) {
        const Vector2 cs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        centre = cs[k];
        range = 90;
        start = (c.fillClockwise ? 90.0f : 0.0f) - 90.0f * float(k);
    } else if (c.fillMethod == FillMethod::Radial180) {
        const Vector2 cs[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        centre = cs[k];
        range = 180;
        start = (c.fillClockwise ? 180.0f : 0.0f) - 90.0f * float(k);
    } else {
        range = 360;
        // The centre stays in the middle and the origin picks the start: 0 is down, 1 right, 2 up
        // and 3 left.
        start = -90.0f + 90.0f * float(k);
    }
    const float dir = c.fillClockwise ? -1.0f : 1.0f;
    const float sweep = range * std::clamp(c.fillAmount, 0.0f, 1.0f);
    // Follows a ray from the centre to the edge of the unit square and returns that point. The
    // nearest of the sides it heads for is the one it meets.
    auto hit = [&](float deg) {
        const float a = deg * kPi / 180.0f;
        const Vector2 d{std::cos(a), std::sin(a)};
        float best = 1e9f;
        // Directions smaller than the limit count as parallel to the side. From a corner, a ray of
        // 90 degrees has a tiny horizontal part left by rounding, which would otherwise make it
        // end where it starts.
        if (d.x > 1e-6f) best = std::min(best, (1 - centre.x) / d.x);
        if (d.x < -1e-6f) best = std::min(best, -centre.x / d.x);
        if (d.y > 1e-6f) best = std::min(best, (1 - centre.y) / d.y);
        if (d.y < -1e-6f) best = std::min(best, -centre.y / d.y);
        return centre + d * best;
    };
    struct Stop {
        float along;
        Vector2 p;
    };
    Stop stops[6];
    int n = 0;
    stops[n++] = {0, hit(start)};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Vector2& q : corners) {
        const Vector2 d = q - centre;
        // In a quarter fill one corner is the centre itself and has no direction.
        if (glm::length(d) < 1e-5f) continue;
        float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        // How many degrees after the start the corner is reached, in the direction of filling. The
        // 720 keeps the value positive for fmod. Filling clockwise from -90, the corner at -135
        // degrees is reached after 45.
        float along = std::fmod((a - start) * dir + 720.0f, 360.0f);
        // Corners lying on the first or last ray are left out, since the ends already stand there.
        // The array has room for both ends and four corners.
        if (along > 1e-3f && along < sweep - 1e-3f) stops[n++] = {along, q};
    }
    // At most four corners: a plain insertion sort (std::sort trips a false array-bounds warning here).
    for (int i = 2; i < n; ++i) {
        // Sorting starts behind entry 0, which is the start ray and must stay first.
        for (int j = i; j > 1 && stops[j].along < stops[j - 1].along; --j) std::swap(stops[j], stops[j - 1]);
    }
    // For a full-circle fill of 0.25 clockwise from the bottom, the points are (0.5, 0), then the
    // corner (0, 0), then (0, 0.5).
    stops[n++] = {sweep, hit(start + dir * sweep)};

    mVertices.clear();
    mIndices.clear();
    const SDL_Color white{255, 255, 255, 255};
    auto vertex = [&](Vector2 uv) {
        // SDL refuses texture coordinates outside 0..1, even by a rounding error.
        uv = glm::clamp(uv, Vector2(0), Vector2(1));
        const Vector2 p = QuadPoint(c.corners, uv.x, uv.y);
        mVertices.push_back({{p.x, p.y}, white, {uv.x, 1 - uv.y}});
    };
    vertex(centre);
    for (int i = 0; i < n; ++i) vertex(stops[i].p);

    // Vertex 0 is the centre, and each triangle joins it to two neighbouring points on the edge.
    for (int i = 1; i + 1 < static_cast<int>(mVertices.size()); ++i) {
        mIndices.push_back(0);
        mIndices.push_back(i);
        mIndices.push_back(i + 1);
    }
    SDL_RenderGeometry(mRenderer, t.texture, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                       static_cast<int>(mIndices.size()));
}

// --- text -------------------------------------------------------------------------------------

TTF_Font* SdlRenderer::OpenFont(const Font& font, int size) {
    // The size takes the low 16 bits and the font's id the rest; TextTexture limits sizes to 1024,
    // so they fit.
    const std::uint64_t key = (font.Id() << 16) ^ static_cast<std::uint64_t>(size & 0xFFFF);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* f = mTtfReady ? TTF_OpenFont(font.Path().c_str(), size) : nullptr;
    if (!f) Log::Error("SdlRenderer: cannot open font " + font.Path() + ": " + TTF_GetError());
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    mFonts[key] = f;  // a failure is remembered too, so it is reported once
    return f;
}

// Returns the rendered text and, if `placed` is given, where it goes. Extent and DrawText both ask
// here, so the measured and the drawn place agree. Null means there is no font, no text, or the
// text could not be rendered.
const SdlRenderer::Texture* SdlRenderer::TextTexture(const DrawCommand& c, SDL_FRect* placed) {
    if (!c.font || c.text.empty()) return nullptr;
    const int size = std::clamp(static_cast<int>(std::lround(c.fontSize)), 1, 1024);
    // The alignment counts row by row in threes: 4 is the centre of the middle row, as 4 % 3 is 1
    // and 4 / 3 is 1.
    const int align = static_cast<int>(c.alignment) % 3;  // 0 left, 1 centre, 2 right
    // A scaled text is laid out in its full-size rectangle (the same texture at every scale) and drawn
    // scaled into its rectangle; the nudge keeps the division's rounding from changing the wrap width.
    const float scale = c.textScale > 0 ? c.textScale : 1;
    const Rect layout = scale == 1 ? c.rect : Rect{c.rect.x, c.rect.y, c.rect.width / scale, c.rect.height / scale};
    // A rectangle 60 wide at scale 0.6 should wrap at 100; if the division gave slightly less,
    // flooring would make it 99 and change the line breaks. 0 means that lines break only where
    // the text says so.
    const int wrap = c.wrap ? std::max(1, static_cast<int>(std::floor(layout.width + (scale == 1 ? 0.0f : 1e-3f)))) : 0;
    const SDL_Color k = ToSdl(c.color);
    const std::uint32_t rgb = (std::uint32_t(k.r) << 16) | (std::uint32_t(k.g) << 8) | k.b;
    const TextKeyView view{c.font->Id(), size, wrap, align, rgb, c.text};
    auto it = mTexts.find(view);
    if (it == mTexts.end()) {
        TTF_Font* f = OpenFont(*c.font, size);
        if (!f) return nullptr;
        // Set before each rendering because the font object is shared by texts of different
        // alignment.
        TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
        // Rendered in its colour (alpha comes from the copy), so the copy needs no colour modulation.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, c.text.c_str(), SDL_Color{k.r, k.g, k.b, 255}, static_cast<Uint32>(wrap));
        // Stored even if rendering fails, so the empty entry stops the same text from being tried
        // again on every frame.
        TextEntry entry;
        if (s) {
            entry.tex.texture = SDL_CreateTextureFromSurface(mRenderer, s);
            entry.tex.width = s->w;
            entry.tex.height = s->h;
            SDL_FreeSurface(s);
            if (entry.tex.texture) {
                SDL_SetTextureBlendMode(entry.tex.texture, SDL_BLENDMODE_BLEND);
                // Filtered when drawn scaled (a popping popup); a copy at full size is pixel for pixel.
                SDL_SetTextureScaleMode(entry.tex.texture, SDL_ScaleModeLinear);
            }
        }
        // The last key in the list is the text unused for longest. Its texture, map entry and list
        // entry go together, as a key left in one of them would upset the count.
        if (mTexts.size() >= kTextEntries && !mTextLru.empty()) {
            auto old = mTexts.find(mTextLru.back());
            if (old != mTexts.end()) {
                FreeTexture(old->second.tex);
                mTexts.erase(old);
            }
            mTextLru.pop_back();
        }
        TextKey key{view.font, view.size, view.wrap, view.align, view.rgb, c.text};
        mTextLru.push_front(key);
        // Each entry remembers its place in the list, so a later use can move it to the front
        // without a search; list iterators stay valid when other entries move.
        entry.lru = mTextLru.begin();
        it = mTexts.emplace(std::move(key), entry).first;
    } else {
        mTextLru.splice(mTextLru.begin(), mTextLru, it->second.lru);
    }
    Texture& t = it->second.tex;
    t.lastUse = mFrame;
    if (!t.texture) return nullptr;
    if (placed) {
        const int row = static_cast<int>(c.alignment) / 3;  // 0 upper, 1 middle, 2 lower
        // The offset of the text in its full-size rectangle, then scaled with it.
        float dx = 0, dy = 0;
        // A text wider than its rectangle gets a negative offset and sticks out evenly on both
        // sides when centred.
        if (align == 1) dx = (layout.width - float(t.width)) * 0.5f;
        if (align == 2) dx = layout.width - float(t.width);
        if (row == 1) dy = (layout.height - float(t.height)) * 0.5f;
        if (row == 2) dy = layout.height - float(t.height);
        if (scale == 1) {
            // Whole pixels: glyphs were hinted to the pixel grid and must not be resampled.
            placed->x = static_cast<float>(std::lround(c.rect.x + dx));
            placed->y = static_cast<float>(std::lround(c.rect.y + dy));
            placed->w = float(t.width);
            placed->h = float(t.height);
        } else {
            *placed = {c.rect.x + dx * scale, c.rect.y + dy * scale, float(t.width) * scale, float(t.height) * scale};
        }
    }
    return &t;
}

void SdlRenderer::DrawText(const DrawCommand& c) {
    SDL_FRect dst;
    const Texture* t = TextTexture(c, &dst);
    if (!t) return;
    // The colour is already in the texture and in its key; alpha is not, so a fading text keeps
    // using one texture.
    SDL_SetTextureAlphaMod(t->texture, ToByte(c.color.a));
    if (c.textScale == 1 || !(c.textScale > 0)) {
        // TextTexture has rounded these values already, so the casts lose nothing and the glyphs
        // are copied unscaled.
        const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
        SDL_RenderCopy(mRenderer, t->texture, nullptr, &whole);
    } else {
        SDL_RenderCopyF(mRenderer, t->texture, nullptr, &dst);
    }
}

// --- polygons ---------------------------------------------------------------------------------

const SdlRenderer::Texture* SdlRenderer::PolygonTexture(const DrawCommand& c, int& originX, int& originY) {
    // Rasterises the outline in white and returns its texture, with the place of its top-left
    // pixel in originX and originY. The colour is added when it is copied, so one shape in several
    // colours shares a texture. Null stands for an empty or unusable outline.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const auto& path : c.paths) {
        for (const Vector2& p : path) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    // True when there are no points at all, or when they lie on one level and enclose nothing.
    if (maxX < minX || maxY <= minY) return nullptr;
    originX = static_cast<int>(std::floor(minX));
    originY = static_cast<int>(std::floor(minY));
    // The extra pixel leaves room for an outline that ends exactly on a pixel boundary.
    const int w = static_cast<int>(std::ceil(maxX)) - originX + 1;
    const int h = static_cast<int>(std::ceil(maxY)) - originY + 1;
    if (w > 8192 || h > 8192) return nullptr;
    // The key is the outline relative to its whole-pixel origin (1/64 px), so a static region is
    // rasterised once and a moved one only when its sub-pixel placement changes.
    std::uint64_t hash = 1469598103934665603ull;
    hash = Mix(hash, w);
    hash = Mix(hash, h);
    for (const auto& path : c.paths) {
        // The number of points separates the paths: without it, the same points divided
        // differently into paths would have the same key.
        hash = Mix(hash, static_cast<std::int64_t>(path.size()));
        for (const Vector2& p : path) {
            hash = Mix(hash, std::llround((p.x - float(originX)) * 64));
            hash = Mix(hash, std::llround((p.y - float(originY)) * 64));
        }
    }
    auto it = mPolygons.find(hash);
    if (it != mPolygons.end()) {
        it->second.lastUse = mFrame;
        return &it->second;
    }
    // Coverage by even-odd scanlines: 8 sub-rows a pixel, exact horizontal coverage of each span.
    constexpr int kSub = 8;
    // Spans can end exactly at w, and the code then adds a zero share to that entry, so the row
    // needs more than w places.
    mCoverage.assign(static_cast<std::size_t>(w) + 2, 0.0f);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int row = 0; row < h; ++row) {
        std::fill(mCoverage.begin(), mCoverage.end(), 0.0f);
        for (int sub = 0; sub < kSub; ++sub) {
            // Samples the middle of each of the eight strips in a pixel row, at 1/16, 3/16 and so
            // on.
            const float y = float(originY) + float(row) + (float(sub) + 0.5f) / kSub;
            mCrossings.clear();
            for (const auto& path : c.paths) {
                const std::size_t n = path.size();
                if (n < 3) continue;
                for (std::size_t i = 0; i < n; ++i) {
                    const Vector2 a = path[i], b = path[(i + 1) % n];
                    // An edge counts if its ends lie on different sides, with a point on the line
                    // always going to the same side. A corner shared by two edges is thus not
                    // counted wrongly, and level edges are skipped, which also avoids dividing by
                    // zero.
                    if ((a.y <= y) == (b.y <= y)) continue;
                    mCrossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) - float(originX));
                }
            }
            // Crossings from all paths are sorted together and taken in pairs, inside from the
            // first to the second. A path within another therefore cuts a hole.
            std::sort(mCrossings.begin(), mCrossings.end());
            for (std::size_t i = 0; i + 1 < mCrossings.size(); i += 2) {
                const float xa = std::clamp(mCrossings[i], 0.0f, float(w)), xb = std::clamp(mCrossings[i + 1], 0.0f, float(w));
                if (xb <= xa) continue;
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                if (ia == ib) {
                    mCoverage[static_cast<std::size_t>(ia)] += (xb - xa) / kSub;
                    continue;
                }
                // A span from 2.25 to 4.5 adds 0.75 / 8 to pixel 2, 1 / 8 to pixel 3 and 0.5 / 8
                // to pixel 4. Over the eight strips a fully covered pixel reaches 1.
                mCoverage[static_cast<std::size_t>(ia)] += (float(ia + 1) - xa) / kSub;
                for (int x = ia + 1; x < ib; ++x) mCoverage[static_cast<std::size_t>(x)] += 1.0f / kSub;
                mCoverage[static_cast<std::size_t>(ib)] += (xb - float(ib)) / kSub;
            }
        }
        auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + row * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 a = static_cast<Uint32>(std::lround(std::clamp(mCoverage[static_cast<std::size_t>(x)], 0.0f, 1.0f) * 255));
            // Clear pixels are white as well, so the edges take on just the tint given at the
            // copy.
            px[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    Texture& e = mPolygons[hash];
    e = {t, w, h, mFrame, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4};
    return &e;
}

void SdlRenderer::DrawPolygon(const DrawCommand& c) {
    int ox = 0, oy = 0;
    const Texture* t = PolygonTexture(c, ox, oy);
    if (!t) return;
    const SDL_Color k = ToSdl(c.color);
    SDL_SetTextureColorMod(t->texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t->texture, k.a);
    const SDL_Rect dst{ox, oy, t->width, t->height};
    SDL_RenderCopy(mRenderer, t->texture, nullptr, &dst);
}

// --- polylines --------------------------------------------------------------------------------

SdlRenderer::Layer* SdlRenderer::LayerFor(const DrawCommand& c) {
    // A line made by an object keeps its layer from frame to frame, so a growing stroke adds only its new
    // pieces; a line of no object is known by its points.
    const std::uint64_t key = c.owner ? c.owner : HashLine(c);
    Layer* found = nullptr;
    for (Layer& l : mLayers) {
        if (l.key == key) found = &l;
    }
    if (!found) {
        if (mLayers.size() < kLayers) {
            mLayers.emplace_back();
            found = &mLayers.back();
        } else {
            // All layers are taken, so the one unused for longest is given to the new line; its
            // texture is kept if the size still fits.
            found = &*std::min_element(mLayers.begin(), mLayers.end(), [](const Layer& a, const Layer& b) { return a.lastUse < b.lastUse; });
        }
        found->key = key;
        // Wipes the lines of the layer's previous owner, which would otherwise show up in the new
        // line.
        found->lines.Reset(found->lines.Width(), found->lines.Height());
    }
    const int w = std::max(1, mViewport.w), h = std::max(1, mViewport.h);
    // A layer covers the viewport pixel for pixel, so a new size needs a new texture and an empty
    // picture, into which the line is drawn again.
    if (!found->texture || found->lines.Width() != w || found->lines.Height() != h) {
        if (found->texture) SDL_DestroyTexture(found->texture);
        found->texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        found->lines.Reset(w, h);
        if (!found->texture) {
            // A key of 0 marks the layer as belonging to no line, so the next search does not take
            // it for a usable one. DrawPolyline then draws the line as triangles.
            found->key = 0;
            return nullptr;
        }
        SDL_SetTextureBlendMode(found->texture, SDL_BLENDMODE_BLEND);
    }
    found->lastUse = mFrame;
    return found;
}

void SdlRenderer::DrawTriangles() {
    if (mIndices.empty()) return;
    SDL_RenderGeometry(mRenderer, nullptr, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                       static_cast<int>(mIndices.size()));
}

// Lines with per-point colours that are all equal can still use a layer, which holds a single
// colour's shape at a time. The comparison is exact, without a tolerance.
bool SdlRenderer::OneColour(const DrawCommand& c) {
    if (c.colors.empty()) return true;
    for (const Color& k : c.colors) {
        if (k != c.colors.front()) return false;
    }
    return true;
}

// Draws a line of one colour through a layer that is kept between frames, and other lines as
// triangles each time. A line with a point that is not finite is not drawn at all.
void SdlRenderer::DrawPolyline(const DrawCommand& c) {
    if (c.points.empty()) return;
    for (const Vector2& p : c.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    Layer* layer = OneColour(c) ? LayerFor(c) : nullptr;
    if (!layer) {
        // A colour that changes along the line: its triangles, whole, straight onto the screen.
        PolylineTriangles::Build(c, {0, 0}, mVertices, mIndices, mSegmentPoints);
        DrawTriangles();
        return;
    }
    // The steps depend on their order: the layer is brought up to date, then tells which pixels
    // changed, and those are uploaded before the copy below.
    if (!layer->lines.Shows(c)) layer->lines.Update(c);
    const PolylineLayer::Area changed = layer->lines.TakeChanged();
    if (!changed.Empty()) {
        const SDL_Rect r{changed.x, changed.y, changed.w, changed.h};
        // The address of the area's first pixel in the full picture: at a width of 800, the area
        // at 10, 5 starts at 5 * 800 + 10 = 4010. The row length passed on is that of the whole
        // picture, so SDL skips the rest of each row.
        const std::uint32_t* first = layer->lines.Pixels() + static_cast<std::ptrdiff_t>(changed.y) * layer->lines.Width() + changed.x;
        SDL_UpdateTexture(layer->texture, &r, first, layer->lines.Width() * 4);
    }
    // Copying just the part that has ink saves blending a layer as large as the viewport for a
    // short stroke.
    const PolylineLayer::Area inked = layer->lines.Inked();
    if (inked.Empty()) return;
    const SDL_Rect r{inked.x, inked.y, inked.w, inked.h};
    SDL_SetTextureAlphaMod(layer->texture, ToByte((c.colors.empty() ? c.color : c.colors.front()).a));
    SDL_RenderCopy(mRenderer, layer->texture, &r, &r);
}

// --- focus overlay ----------------------------------------------------------------------------

const SdlRenderer::Texture* SdlRenderer::GradientTexture(float radius, float smooth) {
    // One quarter is computed and mirrored; the texture is white with the darkening as alpha, so one
    // texture serves every colour. Keyed by radius and edge width in quarter pixels.
    const int qr = static_cast<int>(std::lround(radius * 4)), qs = static_cast<int>(std::lround(smooth * 4));
    const std::uint64_t key = (static_cast<std::uint64_t>(qr) << 32) | static_cast<std::uint32_t>(qs);
    auto it = mGradients.find(key);
    if (it != mGradients.end()) {
        it->second.lastUse = mFrame;
        return &it->second;
    }
    // The picture is computed from the rounded values in the key, so it does not depend on which
    // of several close radii came first.
    const float r = float(qr) / 4, sm = float(qs) / 4;
    // A radius of 100 gives a half of 101 and a square of 202 pixels. The even size puts the
    // centre between pixels, so all four quarters are mirror images.
    const int half = static_cast<int>(std::ceil(r)) + 1;
    const int size = half * 2;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            const float dx = float(half - x) - 0.5f, dy = float(half - y) - 0.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Clear inside radius − smooth, fully dark from the radius on; a hard edge still gets a
            // pixel of anti-aliasing.
            const float e = std::max(sm, 1.0f);
            // With radius 100 and an edge of 20, a pixel 90 from the centre is halfway from 80 to
            // 100 and gets alpha 128.
            const Uint32 a = static_cast<Uint32>(std::lround(SmoothStep(r - e, r, d) * 255));
            const Uint32 v = (a << 24) | 0x00FFFFFFu;
            px[y * stride + x] = v;
            px[y * stride + (size - 1 - x)] = v;
            px[(size - 1 - y) * stride + x] = v;
            px[(size - 1 - y) * stride + (size - 1 - x)] = v;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, s);
    SDL_FreeSurface(s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Room is made after the new texture exists, so a failure to create it does not cost an old
    // entry.
    if (mGradients.size() >= 8) {
        auto oldest = std::min_element(mGradients.begin(), mGradients.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        FreeTexture(oldest->second);
        mGradients.erase(oldest);
    }
    Texture& e = mGradients[key];
    e = {t, size, size, mFrame, static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4};
    return &e;
}

// Darkens a rectangle except for a soft round hole. The clip is needed because the gradient square
// can reach past the rectangle when the hole is near its edge; each way out takes it off again.
void SdlRenderer::DrawFocusOverlay(const DrawCommand& c) {
    PushClip(c.rect);
    const float rx0 = std::round(c.rect.x), ry0 = std::round(c.rect.y);
    const float rx1 = std::round(c.rect.XMax()), ry1 = std::round(c.rect.YMax());
    const Texture* g = c.radius > 0 ? GradientTexture(c.radius, c.smooth) : nullptr;
    // Without a radius there is no hole, and if the gradient cannot be made the whole rectangle is
    // filled too.
    if (!g || !g->texture) {
        FillRect({rx0, ry0, rx1 - rx0, ry1 - ry0}, c.color);
        PopClip();
        return;
    }
    // The gradient square, then four rectangles around it: top, bottom, left, right.
    const float bx0 = std::round(c.center.x - float(g->width) * 0.5f), by0 = std::round(c.center.y - float(g->height) * 0.5f);
    // For a rectangle of 800 by 600, a hole at 400, 300 and a gradient of 202, the square runs
    // from 299 to 501 and from 199 to 401; the four fills cover the rest.
    const float bx1 = bx0 + float(g->width), by1 = by0 + float(g->height);
    const SDL_Color k = ToSdl(c.color);
    SDL_SetTextureColorMod(g->texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(g->texture, k.a);
    const SDL_Rect box{static_cast<int>(bx0), static_cast<int>(by0), g->width, g->height};
    SDL_RenderCopy(mRenderer, g->texture, nullptr, &box);
    // The square's edges are limited to the rectangle, so a hole partly or wholly outside gives
    // fills without size, which FillRect skips. The parts must not overlap, as a translucent
    // colour laid down twice would show as a darker strip.
    FillRect({rx0, ry0, rx1 - rx0, std::clamp(by0, ry0, ry1) - ry0}, c.color);
    FillRect({rx0, std::clamp(by1, ry0, ry1), rx1 - rx0, ry1 - std::clamp(by1, ry0, ry1)}, c.color);
    const float my0 = std::clamp(by0, ry0, ry1), my1 = std::clamp(by1, ry0, ry1);
    // The side pieces span just the height of the square, between the top and bottom fills.
    FillRect({rx0, my0, std::clamp(bx0, rx0, rx1) - rx0, my1 - my0}, c.color);
    FillRect({std::clamp(bx1, rx0, rx1), my0, rx1 - std::clamp(bx1, rx0, rx1), my1 - my0}, c.color);
    PopClip();
}

// --- cache upkeep -----------------------------------------------------------------------------

void SdlRenderer::Evict() {
    // Drops the entries of one cache that were not used for more than kUnusedFrames frames.
    // `bytes` is passed for the caches whose total is counted, so the count stays true. Texts are
    // not handled here: TextTexture limits them by number.
    auto dropUnused = [this](std::unordered_map<std::uint64_t, Texture>& cache, std::size_t* bytes) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUse < mFrame - kUnusedFrames) {
                if (bytes) *bytes -= std::min(*bytes, it->second.bytes);
                FreeTexture(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    dropUnused(mSprites, &mSpriteBytes);
    dropUnused(mSliced, nullptr);
    dropUnused(mTurned, &mTurnedBytes);
    dropUnused(mPolygons, nullptr);
    dropUnused(mGradients, nullptr);
    dropUnused(mPlates, nullptr);
    for (TurnSourceEntry& source : mTurnSources) {
        // These are surfaces in main memory and not textures, so they are freed with a different
        // call.
        if (source.surface && source.lastUse < mFrame - kUnusedFrames) {
            SDL_FreeSurface(source.surface);
            source = {};
        }
    }
    for (auto it = mLayers.begin(); it != mLayers.end();) {
        if (it->lastUse < mFrame - kUnusedFrames) {
            // The layer's texture is destroyed before its entry is erased, since the entry holds
            // the only pointer to it.
            if (it->texture) SDL_DestroyTexture(it->texture);
            it = mLayers.erase(it);
        } else {
            ++it;
        }
    }
    // Over budget: least recently used sprite rasters go first.
    Trim(mSprites, mSpriteBytes, kSpriteBudget);
    for (auto it = mSizes.begin(); it != mSizes.end();) {
        // Forgets the recorded sizes of sprites and owners that are no longer drawn, or the map
        // would keep growing as objects come and go.
        it = it->second.frame < mFrame - kUnusedFrames ? mSizes.erase(it) : std::next(it);
    }
}

// Decodes the sprite's data into a new surface that the caller must free, or returns null. Width
// and height apply to an SVG alone; a PNG comes back in its own size, which is why callers compare
// or scale afterwards.
SDL_Surface* SdlRenderer::Rasterise(const Sprite& sprite, int width, int height) {
    // SDL takes the length as an int, and a larger one would not survive the cast in the next
    // call.
    if (sprite.Data().size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.Data().data(), static_cast<int>(sprite.Data().size()));
    if (!rw) return nullptr;
    SDL_Surface* s = sprite.GetFormat() == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadPNG_RW(rw);
    // These loaders do not close the stream, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    return s;
}

// Decodes the picture as a trial and throws the result away, without using the caches; the size is
// limited as in SpriteTexture.
bool SdlRenderer::CanRasterise(const Sprite& sprite, int width, int height) {
    SDL_Surface* s = Rasterise(sprite, std::clamp(width, 1, 8192), std::clamp(height, 1, 8192));
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
