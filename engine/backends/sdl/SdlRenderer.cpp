#include "engine/backends/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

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
// Bound of the text cache in entries.
constexpr std::size_t kTextEntries = 512;
// Size step of SVG rasters while a sprite's drawn size keeps changing (scale tweens).
constexpr int kAnimatedStep = 16;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

std::uint64_t SpriteKey(std::uint64_t id, int w, int h) {
    return (id << 32) ^ (static_cast<std::uint64_t>(w & 0xFFFF) << 16) ^ static_cast<std::uint64_t>(h & 0xFFFF);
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
    return std::fabs(c[0].y - c[1].y) < e && std::fabs(c[2].y - c[3].y) < e && std::fabs(c[1].x - c[2].x) < e &&
           std::fabs(c[0].x - c[3].x) < e && std::fabs(c[0].y - c[3].y) >= e;
}

Vector2 QuadPoint(const Vector2 c[4], float u, float v) {
    // Affine map of the quad: u along bottom-left → bottom-right, v along bottom-left → top-left.
    return c[0] + u * (c[3] - c[0]) + v * (c[1] - c[0]);
}

float SmoothStep(float e0, float e1, float x) {
    if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &r)) r = {a.x, a.y, 0, 0};
    return r;
}

// True when every pixel of the surface has full alpha (or the format has no alpha at all).
bool IsOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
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

std::uint64_t HashLine(const DrawCommand& c, Vector2 origin) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::int64_t v) {
        h ^= static_cast<std::uint64_t>(v);
        h *= 1099511628211ull;
    };
    mix(static_cast<std::int64_t>(c.points.size()));
    for (const Vector2& p : c.points) {
        mix(std::llround((p.x - origin.x) * 16));
        mix(std::llround((p.y - origin.y) * 16));
    }
    for (float w : c.widths) mix(std::llround(w * 16));
    for (const Color& k : c.colors) mix((std::int64_t(ToByte(k.r)) << 24) | (ToByte(k.g) << 16) | (ToByte(k.b) << 8) | ToByte(k.a));
    if (c.colors.empty()) mix(std::int64_t(ToByte(c.color.a)) | (std::int64_t(ToByte(c.color.r)) << 8));
    return h;
}

}  // namespace

void SdlRenderer::SetBlendFor(const Texture& t, Uint8 alpha) {
    SDL_SetTextureBlendMode(t.texture, t.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

std::size_t SdlRenderer::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    h ^= std::hash<std::uint64_t>()(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.size * 131071 + k.wrap * 31 + k.align) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mRenderer(renderer) {
    SDL_RendererInfo info{};
    if (mRenderer && SDL_GetRendererInfo(mRenderer, &info) == 0) mSoftware = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (TTF_Init() == 0) {
        mTtfReady = true;
    } else {
        Log::Error(std::string("SdlRenderer: text rendering unavailable: ") + TTF_GetError());
    }
    int w = 0, h = 0;
    if (mRenderer) SDL_GetRendererOutputSize(mRenderer, &w, &h);
    mViewport = {0, 0, w, h};
}

SdlRenderer::~SdlRenderer() {
    ClearCaches();
    for (auto& [key, font] : mFonts) TTF_CloseFont(font);
    mFonts.clear();
    if (mTtfReady) TTF_Quit();
}

void SdlRenderer::FreeTexture(Texture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    t.texture = nullptr;
}

void SdlRenderer::ClearCaches() {
    mLineSeen.clear();
    for (auto* cache : {&mSprites, &mPlates, &mGradients, &mPolygons, &mLines}) {
        for (auto& [key, t] : *cache) FreeTexture(t);
        cache->clear();
    }
    for (auto& [key, e] : mTexts) FreeTexture(e.tex);
    mTexts.clear();
    mTextLru.clear();
    mSpriteBytes = 0;
    mSpriteSizes.clear();
}

std::size_t SdlRenderer::CachedTextureCount() const {
    return mSprites.size() + mPlates.size() + mGradients.size() + mPolygons.size() + mLines.size() + mTexts.size();
}

void SdlRenderer::SetViewport(const SDL_Rect& viewport) {
    mViewport = viewport;
    SDL_RenderSetViewport(mRenderer, &mViewport);
}

void SdlRenderer::Clear(Color color) {
    // Carried out by the next Draw, which skips it when the list paints the whole output opaque
    // first anyway (a full-screen camera clear): one full-screen fill less per frame.
    mClearPending = true;
    mClearColor = ToSdl(color);
    mClearColor.a = 255;
}

void SdlRenderer::Draw(const DrawList& list) {
    ++mFrame;
    if (mClearPending) {
        mClearPending = false;
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
        bool covered = false;
        if (mViewport.x == 0 && mViewport.y == 0 && mViewport.w == outW && mViewport.h == outH) {
            for (const DrawCommand& c : list) {
                if (c.kind == DrawCommand::Kind::Clip) continue;
                covered = c.kind == DrawCommand::Kind::Image && !c.sprite && c.color.a >= 1 && AxisAligned(c.corners) &&
                          std::min(c.corners[0].x, c.corners[2].x) <= 0 && std::min(c.corners[0].y, c.corners[2].y) <= 0 &&
                          std::max(c.corners[0].x, c.corners[2].x) >= float(outW) &&
                          std::max(c.corners[0].y, c.corners[2].y) >= float(outH);
                break;
            }
        }
        if (!covered) {
            SDL_RenderSetViewport(mRenderer, nullptr);
            SDL_RenderSetClipRect(mRenderer, nullptr);
            SDL_SetRenderDrawColor(mRenderer, mClearColor.r, mClearColor.g, mClearColor.b, 255);
            SDL_RenderClear(mRenderer);
        }
    }
    SDL_RenderSetViewport(mRenderer, &mViewport);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    mClips.clear();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    for (const DrawCommand& c : list) {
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
    mClips.clear();
    SDL_RenderSetClipRect(mRenderer, nullptr);
    if (mFrame % 60 == 0) Evict();
}

// --- clipping ---------------------------------------------------------------------------------

void SdlRenderer::PushClip(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!mClips.empty()) rect = Intersect(rect, mClips.back());
    mClips.push_back(rect);
    SDL_RenderSetClipRect(mRenderer, &rect);
}

void SdlRenderer::PopClip() {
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
    if (mPlates.size() >= 4) {
        auto oldest = std::min_element(mPlates.begin(), mPlates.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        FreeTexture(oldest->second);
        mPlates.erase(oldest);
    }
    const int w = std::max(1, mViewport.w), h = std::max(1, mViewport.h);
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
    if (!plate) {
        SDL_SetRenderDrawColor(mRenderer, k.r, k.g, k.b, k.a);
        SDL_RenderFillRectF(mRenderer, &r);
        return;
    }
    // Whole pixels, so the blit is 1:1 and never stretched.
    const int x0 = std::max(0, static_cast<int>(std::lround(r.x))), y0 = std::max(0, static_cast<int>(std::lround(r.y)));
    const int x1 = std::min(plate->width, static_cast<int>(std::lround(r.x + r.w)));
    const int y1 = std::min(plate->height, static_cast<int>(std::lround(r.y + r.h)));
    if (x1 <= x0 || y1 <= y0) return;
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
    const SDL_Color k = ToSdl(c.color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {{c.corners[i].x, c.corners[i].y}, k, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, nullptr, v, 4, idx, 6);
}

// --- images -----------------------------------------------------------------------------------

const SdlRenderer::Texture* SdlRenderer::SpriteTexture(const Sprite& sprite, int width, int height, bool exact) {
    if (sprite.GetFormat() == Sprite::Format::Png) {
        width = height = 0;  // decoded once at its own size
    } else {
        width = std::clamp(width, 1, 8192);
        height = std::clamp(height, 1, 8192);
        // A sprite whose drawn size changes from frame to frame (a scale tween) is rasterised on a
        // coarse size grid and stretched, so the animation does not rasterise every frame; once the
        // size holds still it gets an exact raster again.
        SizeState& st = mSpriteSizes[sprite.Id()];
        const bool changing = !exact && st.frame >= mFrame - 1 && (st.width != width || st.height != height);
        st = {width, height, mFrame};
        if (changing) {
            width = (width + kAnimatedStep - 1) / kAnimatedStep * kAnimatedStep;
            height = (height + kAnimatedStep - 1) / kAnimatedStep * kAnimatedStep;
        }
    }
    const std::uint64_t key = SpriteKey(sprite.Id(), width, height);
    auto it = mSprites.find(key);
    if (it != mSprites.end()) {
        it->second.lastUse = mFrame;
        return &it->second;
    }
    SDL_Surface* s = Rasterise(sprite, width, height);
    Texture& e = mSprites[key];
    e.lastUse = mFrame;
    if (!s) {
        // Remembered as a failed entry so a broken picture logs once, not every frame.
        Log::Error("SdlRenderer: cannot decode picture " + (sprite.Name().empty() ? std::string("(unnamed)") : sprite.Name()) +
                   ": " + IMG_GetError());
        return nullptr;
    }
    e.texture = SDL_CreateTextureFromSurface(mRenderer, s);
    e.width = s->w;
    e.height = s->h;
    e.bytes = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4;
    e.opaque = IsOpaque(s);
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    mSpriteBytes += e.bytes;
    if (mSpriteBytes > kSpriteBudget) Evict();
    return &e;
}

void SdlRenderer::DrawQuadPiece(SDL_Texture* tex, int texW, int texH, const Vector2 corners[4], float u0, float v0,
                                float u1, float v1, float tu0, float tv0, float tu1, float tv1) {
    if (u1 <= u0 || v1 <= v0) return;
    Vector2 piece[4] = {QuadPoint(corners, u0, v0), QuadPoint(corners, u0, v1), QuadPoint(corners, u1, v1),
                        QuadPoint(corners, u1, v0)};
    // Texture rows run top-down: v (up) = 1 - y / height.
    const float sx0 = tu0 * float(texW), sx1 = tu1 * float(texW);
    const float sy0 = (1 - tv1) * float(texH), sy1 = (1 - tv0) * float(texH);
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)), 0, 0};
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
        const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        SDL_RenderCopyExF(mRenderer, tex, &src, &dst, down ? 90.0 : 270.0, nullptr, flipV ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    if (AxisAligned(piece)) {
        const bool flipH = piece[3].x < piece[0].x;
        const bool flipV = piece[1].y > piece[0].y;
        const float x0 = std::min(piece[0].x, piece[3].x), x1 = std::max(piece[0].x, piece[3].x);
        const float y0 = std::min(piece[0].y, piece[1].y), y1 = std::max(piece[0].y, piece[1].y);
        if (src.w <= 0 || src.h <= 0) return;
        // Whole destination pixels keep 1:1 blits unscaled (sharp pictures, fast software blits).
        const float rx0 = std::round(x0), ry0 = std::round(y0);
        SDL_FRect dst{rx0, ry0, std::round(x1) - rx0, std::round(y1) - ry0};
        if (dst.w <= 0 || dst.h <= 0) return;
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(mRenderer, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_Vertex v[4];
    const float tus[4] = {tu0, tu0, tu1, tu1};
    const float tvs[4] = {tv0, tv1, tv1, tv0};
    for (int i = 0; i < 4; ++i) v[i] = {{piece[i].x, piece[i].y}, {255, 255, 255, 255}, {tus[i], 1 - tvs[i]}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(mRenderer, tex, v, 4, idx, 6);
}

void SdlRenderer::DrawImage(const DrawCommand& c) {
    if (!c.sprite) {
        DrawSolid(c);
        return;
    }
    const Sprite& sprite = *c.sprite;
    const float quadW = glm::length(c.corners[3] - c.corners[0]);
    const float quadH = glm::length(c.corners[1] - c.corners[0]);
    if (quadW < 0.01f || quadH < 0.01f) return;

    const bool sliced = c.imageMode == DrawImageMode::Sliced &&
                        (c.border.x > 0 || c.border.y > 0 || c.border.z > 0 || c.border.w > 0);
    int rasterW = static_cast<int>(std::ceil(quadW - 0.01f)), rasterH = static_cast<int>(std::ceil(quadH - 0.01f));
    if (sliced) {
        // Corners stay at their border size: rasterise the whole picture at the border scale.
        const float bs = c.borderScale > 0 ? c.borderScale : 1.0f;
        rasterW = static_cast<int>(std::lround(float(sprite.Width()) * bs));
        rasterH = static_cast<int>(std::lround(float(sprite.Height()) * bs));
    }
    const Texture* t = SpriteTexture(sprite, rasterW, rasterH, sliced);
    if (!t || !t->texture) return;
    const SDL_Color k = ToSdl(c.color);
    SDL_SetTextureColorMod(t->texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(t->texture, k.a);
    SetBlendFor(*t, k.a);

    if (sliced) {
        const float bs = c.borderScale > 0 ? c.borderScale : 1.0f;
        // Border in quad fractions (screen) and in texture fractions.
        float l = c.border.x * bs, b = c.border.y * bs, r = c.border.z * bs, tp = c.border.w * bs;
        // A quad smaller than its borders squeezes them in proportion.
        const float sx = (l + r) > quadW ? quadW / (l + r) : 1.0f;
        const float sy = (b + tp) > quadH ? quadH / (b + tp) : 1.0f;
        l *= sx;
        r *= sx;
        b *= sy;
        tp *= sy;
        const float us[4] = {0, l / quadW, 1 - r / quadW, 1};
        const float vs[4] = {0, b / quadH, 1 - tp / quadH, 1};
        const float sw = float(std::max(1, sprite.Width())), sh = float(std::max(1, sprite.Height()));
        const float tus[4] = {0, c.border.x / sw, 1 - c.border.z / sw, 1};
        const float tvs[4] = {0, c.border.y / sh, 1 - c.border.w / sh, 1};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                DrawQuadPiece(t->texture, t->width, t->height, c.corners, us[i], vs[j], us[i + 1], vs[j + 1], tus[i], tvs[j],
                              tus[i + 1], tvs[j + 1]);
            }
        }
        return;
    }
    if (c.imageMode == DrawImageMode::Filled && c.fillAmount < 1) {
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
        start = -90.0f + 90.0f * float(k);
    }
    const float dir = c.fillClockwise ? -1.0f : 1.0f;
    const float sweep = range * std::clamp(c.fillAmount, 0.0f, 1.0f);
    auto hit = [&](float deg) {
        const float a = deg * kPi / 180.0f;
        const Vector2 d{std::cos(a), std::sin(a)};
        float best = 1e9f;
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
        if (glm::length(d) < 1e-5f) continue;
        float a = std::atan2(d.y, d.x) * 180.0f / kPi;
        float along = std::fmod((a - start) * dir + 720.0f, 360.0f);
        if (along > 1e-3f && along < sweep - 1e-3f) stops[n++] = {along, q};
    }
    // At most four corners: a plain insertion sort (std::sort trips a false array-bounds warning here).
    for (int i = 2; i < n; ++i) {
        for (int j = i; j > 1 && stops[j].along < stops[j - 1].along; --j) std::swap(stops[j], stops[j - 1]);
    }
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
    const std::uint64_t key = (font.Id() << 16) ^ static_cast<std::uint64_t>(size & 0xFFFF);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* f = mTtfReady ? TTF_OpenFont(font.Path().c_str(), size) : nullptr;
    if (!f) Log::Error("SdlRenderer: cannot open font " + font.Path() + ": " + TTF_GetError());
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    mFonts[key] = f;  // a failure is remembered too, so it is reported once
    return f;
}

void SdlRenderer::DrawText(const DrawCommand& c) {
    if (!c.font || c.text.empty()) return;
    const int size = std::clamp(static_cast<int>(std::lround(c.fontSize)), 1, 1024);
    const int align = static_cast<int>(c.alignment) % 3;  // 0 left, 1 centre, 2 right
    // A scaled text is laid out in its full-size rectangle (the same texture at every scale) and drawn
    // scaled into its rectangle; the nudge keeps the division's rounding from changing the wrap width.
    const float k = c.textScale > 0 ? c.textScale : 1;
    const Rect layout = k == 1 ? c.rect : Rect{c.rect.x, c.rect.y, c.rect.width / k, c.rect.height / k};
    const int wrap = c.wrap ? std::max(1, static_cast<int>(std::floor(layout.width + (k == 1 ? 0.0f : 1e-3f)))) : 0;
    TextKey key{c.font->Id(), size, wrap, align, c.text};
    auto it = mTexts.find(key);
    if (it == mTexts.end()) {
        TTF_Font* f = OpenFont(*c.font, size);
        if (!f) return;
        TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
        // Rendered white and tinted at draw time, so one texture serves every colour and alpha.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, c.text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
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
        if (mTexts.size() >= kTextEntries && !mTextLru.empty()) {
            auto old = mTexts.find(mTextLru.back());
            if (old != mTexts.end()) {
                FreeTexture(old->second.tex);
                mTexts.erase(old);
            }
            mTextLru.pop_back();
        }
        mTextLru.push_front(key);
        entry.lru = mTextLru.begin();
        it = mTexts.emplace(std::move(key), entry).first;
    } else {
        mTextLru.splice(mTextLru.begin(), mTextLru, it->second.lru);
    }
    Texture& t = it->second.tex;
    t.lastUse = mFrame;
    if (!t.texture) return;
    const int row = static_cast<int>(c.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // The offset of the text in its full-size rectangle, then scaled with it.
    float dx = 0, dy = 0;
    if (align == 1) dx = (layout.width - float(t.width)) * 0.5f;
    if (align == 2) dx = layout.width - float(t.width);
    if (row == 1) dy = (layout.height - float(t.height)) * 0.5f;
    if (row == 2) dy = layout.height - float(t.height);
    const SDL_Color tint = ToSdl(c.color);
    SDL_SetTextureColorMod(t.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t.texture, tint.a);
    if (k == 1) {
        // Whole pixels: glyphs were hinted to the pixel grid and must not be resampled.
        const SDL_Rect dst{static_cast<int>(std::lround(c.rect.x + dx)), static_cast<int>(std::lround(c.rect.y + dy)), t.width,
                           t.height};
        SDL_RenderCopy(mRenderer, t.texture, nullptr, &dst);
        return;
    }
    const SDL_FRect dst{c.rect.x + dx * k, c.rect.y + dy * k, float(t.width) * k, float(t.height) * k};
    SDL_RenderCopyF(mRenderer, t.texture, nullptr, &dst);
}

// --- polygons ---------------------------------------------------------------------------------

const SdlRenderer::Texture* SdlRenderer::PolygonTexture(const DrawCommand& c, int& originX, int& originY) {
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
    if (maxX < minX || maxY <= minY) return nullptr;
    originX = static_cast<int>(std::floor(minX));
    originY = static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX)) - originX + 1;
    const int h = static_cast<int>(std::ceil(maxY)) - originY + 1;
    if (w > 8192 || h > 8192) return nullptr;
    // The key is the outline relative to its whole-pixel origin (1/64 px), so a static region is
    // rasterised once and a moved one only when its sub-pixel placement changes.
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::int64_t v) {
        hash ^= static_cast<std::uint64_t>(v);
        hash *= 1099511628211ull;
    };
    mix(w);
    mix(h);
    for (const auto& path : c.paths) {
        mix(static_cast<std::int64_t>(path.size()));
        for (const Vector2& p : path) {
            mix(std::llround((p.x - float(originX)) * 64));
            mix(std::llround((p.y - float(originY)) * 64));
        }
    }
    auto it = mPolygons.find(hash);
    if (it != mPolygons.end()) {
        it->second.lastUse = mFrame;
        return &it->second;
    }
    // Coverage by even-odd scanlines: 8 sub-rows a pixel, exact horizontal coverage of each span.
    constexpr int kSub = 8;
    mCoverage.assign(static_cast<std::size_t>(w) + 2, 0.0f);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int row = 0; row < h; ++row) {
        std::fill(mCoverage.begin(), mCoverage.end(), 0.0f);
        for (int sub = 0; sub < kSub; ++sub) {
            const float y = float(originY) + float(row) + (float(sub) + 0.5f) / kSub;
            mCrossings.clear();
            for (const auto& path : c.paths) {
                const std::size_t n = path.size();
                if (n < 3) continue;
                for (std::size_t i = 0; i < n; ++i) {
                    const Vector2 a = path[i], b = path[(i + 1) % n];
                    if ((a.y <= y) == (b.y <= y)) continue;
                    mCrossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) - float(originX));
                }
            }
            std::sort(mCrossings.begin(), mCrossings.end());
            for (std::size_t i = 0; i + 1 < mCrossings.size(); i += 2) {
                const float xa = std::clamp(mCrossings[i], 0.0f, float(w)), xb = std::clamp(mCrossings[i + 1], 0.0f, float(w));
                if (xb <= xa) continue;
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                if (ia == ib) {
                    mCoverage[static_cast<std::size_t>(ia)] += (xb - xa) / kSub;
                    continue;
                }
                mCoverage[static_cast<std::size_t>(ia)] += (float(ia + 1) - xa) / kSub;
                for (int x = ia + 1; x < ib; ++x) mCoverage[static_cast<std::size_t>(x)] += 1.0f / kSub;
                mCoverage[static_cast<std::size_t>(ib)] += (xb - float(ib)) / kSub;
            }
        }
        auto* px = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + row * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 a = static_cast<Uint32>(std::lround(std::clamp(mCoverage[static_cast<std::size_t>(x)], 0.0f, 1.0f) * 255));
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

void SdlRenderer::DrawPolyline(const DrawCommand& c) {
    if (c.points.empty()) return;
    // A line that holds still (a finished stroke, a hint route) is rasterised once into a texture and
    // blitted; a line that changes every frame (the stroke being drawn) goes straight to triangles.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f, maxW = 0;
    for (const Vector2& p : c.points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    for (float w : c.widths) maxW = std::max(maxW, w);
    if (c.widths.empty()) maxW = 1;
    const float pad = maxW * 0.5f + 2;
    const int ox = static_cast<int>(std::floor(minX - pad)), oy = static_cast<int>(std::floor(minY - pad));
    const int w = static_cast<int>(std::ceil(maxX + pad)) - ox, h = static_cast<int>(std::ceil(maxY + pad)) - oy;
    const Vector2 origin{float(ox), float(oy)};
    const std::uint64_t key = HashLine(c, origin) ^ (static_cast<std::uint64_t>(w) << 40) ^ (static_cast<std::uint64_t>(h) << 20);
    auto cached = mLines.find(key);
    if (cached == mLines.end() && w > 0 && h > 0 && w <= 4096 && h <= 4096) {
        auto seen = mLineSeen.find(key);
        if (seen != mLineSeen.end() && seen->second == mFrame - 1) {
            SDL_Texture* t = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (t && SDL_SetRenderTarget(mRenderer, t) == 0) {
                // Cleared to the line's own colour at alpha 0, so blending the feather onto it keeps
                // straight (not darkened) colour at the edges.
                const SDL_Color k = ToSdl(c.colors.empty() ? c.color : c.colors[c.colors.size() / 2]);
                SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(mRenderer, k.r, k.g, k.b, 0);
                SDL_RenderClear(mRenderer);
                SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
                BuildPolyline(c, -origin);
                SDL_RenderGeometry(mRenderer, nullptr, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                                   static_cast<int>(mIndices.size()));
                SDL_SetRenderTarget(mRenderer, nullptr);
                SDL_RenderSetViewport(mRenderer, &mViewport);
                if (mClips.empty()) {
                    SDL_RenderSetClipRect(mRenderer, nullptr);
                } else {
                    SDL_RenderSetClipRect(mRenderer, &mClips.back());
                }
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                if (mLines.size() >= 16) {
                    auto oldest = std::min_element(mLines.begin(), mLines.end(),
                                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
                    FreeTexture(oldest->second);
                    mLines.erase(oldest);
                }
                cached = mLines.emplace(key, Texture{t, w, h, mFrame, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4}).first;
            } else if (t) {
                SDL_DestroyTexture(t);
            }
        }
        mLineSeen[key] = mFrame;
    }
    if (cached != mLines.end()) {
        cached->second.lastUse = mFrame;
        const SDL_Rect dst{ox, oy, w, h};
        SDL_RenderCopy(mRenderer, cached->second.texture, nullptr, &dst);
        return;
    }
    BuildPolyline(c, {0, 0});
    SDL_RenderGeometry(mRenderer, nullptr, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                       static_cast<int>(mIndices.size()));
}

void SdlRenderer::BuildPolyline(const DrawCommand& c, Vector2 offset) {
    const std::size_t n = c.points.size();
    if (n == 0) return;
    auto widthAt = [&](std::size_t i) {
        const float w = i < c.widths.size() ? c.widths[i] : (c.widths.empty() ? 1.0f : c.widths.back());
        return std::max(0.0f, w);
    };
    auto colorAt = [&](std::size_t i) { return i < c.colors.size() ? c.colors[i] : (c.colors.empty() ? c.color : c.colors.back()); };

    mVertices.clear();
    mIndices.clear();
    // A line thinner than a pixel is drawn one pixel wide with its coverage as alpha.
    auto style = [&](std::size_t i, float& core, SDL_Color& solid, SDL_Color& clear) {
        const float half = widthAt(i) * 0.5f;
        Color k = colorAt(i);
        if (half < 0.5f) k.a *= half * 2;
        core = std::max(0.0f, half - 0.5f);
        solid = ToSdl(k);
        clear = solid;
        clear.a = 0;
    };
    auto push = [&](Vector2 p, SDL_Color k) {
        mVertices.push_back({{p.x + offset.x, p.y + offset.y}, k, {0, 0}});
        return static_cast<int>(mVertices.size()) - 1;
    };
    auto tri = [&](int a, int b, int d) {
        mIndices.push_back(a);
        mIndices.push_back(b);
        mIndices.push_back(d);
    };
    // A round piece around p from angle a0 sweeping `sweep` radians: solid fan plus a 1-px feather ring.
    auto arc = [&](Vector2 p, std::size_t i, float a0, float sweep, int minSteps) {
        float core = 0;
        SDL_Color solid, clear;
        style(i, core, solid, clear);
        const float outer = core + 1.0f;
        const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * outer / 2.0f)), minSteps, 64);
        const int centre = push(p, solid);
        int prevIn = -1, prevOut = -1;
        for (int s = 0; s <= steps; ++s) {
            const float a = a0 + sweep * float(s) / float(steps);
            const Vector2 d{std::cos(a), std::sin(a)};
            const int in = push(p + d * core, solid);
            const int out = push(p + d * outer, clear);
            if (s > 0) {
                tri(centre, prevIn, in);
                tri(prevIn, prevOut, out);
                tri(prevIn, out, in);
            }
            prevIn = in;
            prevOut = out;
        }
    };

    // Segments between distinct points.
    std::vector<std::size_t>& idx = mSegmentPoints;
    idx.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!idx.empty() && glm::length(c.points[i] - c.points[idx.back()]) <= 1e-3f) continue;
        // A point that continues a straight run with the same width and colour adds a join where none is
        // needed; the software rasteriser can leave a hairline seam there, so the run becomes one segment.
        if (idx.size() >= 2) {
            const std::size_t a = idx[idx.size() - 2], b = idx.back();
            const Vector2 d0 = c.points[b] - c.points[a], d1 = c.points[i] - c.points[b];
            const float cross = d0.x * d1.y - d0.y * d1.x;
            const float dot = d0.x * d1.x + d0.y * d1.y;
            const bool straight = dot > 0 && std::fabs(cross) <= 1e-4f * glm::length(d0) * glm::length(d1);
            if (straight && widthAt(b) == widthAt(i) && colorAt(b) == colorAt(i) && widthAt(a) == widthAt(b) &&
                colorAt(a) == colorAt(b)) {
                idx.back() = i;
                continue;
            }
        }
        idx.push_back(i);
    }
    if (idx.size() == 1) {
        arc(c.points[idx[0]], idx[0], 0, 2 * kPi, 8);
    } else {
        // Gentle turns join the neighbouring segments at a shared mitred edge (no gap, no overlap);
        // sharp turns end each segment square and fill the outer side with a round wedge.
        constexpr float kMiterTurn = 0.6f;  // radians
        const std::size_t m = idx.size();
        auto dirOf = [&](std::size_t s) { return glm::normalize(c.points[idx[s + 1]] - c.points[idx[s]]); };
        auto turnAt = [&](std::size_t s) {  // at interior point s (1..m-2)
            const Vector2 da = dirOf(s - 1), db = dirOf(s);
            return std::acos(std::clamp(da.x * db.x + da.y * db.y, -1.0f, 1.0f));
        };
        // Offset direction (scaled so its projection on the segment normal is 1) at the end of
        // segment `s` that lies on point `at` (s or s + 1).
        auto offsetAt = [&](std::size_t s, std::size_t at) {
            const Vector2 d = dirOf(s);
            const Vector2 nrm{-d.y, d.x};
            if (at == 0 || at + 1 >= m || turnAt(at) >= kMiterTurn) return nrm;
            const Vector2 da = dirOf(at - 1), db = dirOf(at);
            Vector2 mid = Vector2{-da.y, da.x} + Vector2{-db.y, db.x};
            const float len = glm::length(mid);
            if (len < 1e-4f) return nrm;
            mid /= len;
            const float proj = mid.x * nrm.x + mid.y * nrm.y;
            return proj > 0.5f ? mid / proj : nrm;
        };
        for (std::size_t s = 0; s + 1 < m; ++s) {
            const std::size_t i0 = idx[s], i1 = idx[s + 1];
            const Vector2 p0 = c.points[i0], p1 = c.points[i1];
            const Vector2 o0 = offsetAt(s, s), o1 = offsetAt(s, s + 1);
            float c0 = 0, c1 = 0;
            SDL_Color s0, s1, z0, z1;
            style(i0, c0, s0, z0);
            style(i1, c1, s1, z1);
            const int a = push(p0 + o0 * (c0 + 1), z0), b = push(p0 + o0 * c0, s0), e = push(p0 - o0 * c0, s0),
                      f = push(p0 - o0 * (c0 + 1), z0);
            const int g = push(p1 + o1 * (c1 + 1), z1), h = push(p1 + o1 * c1, s1), i = push(p1 - o1 * c1, s1),
                      j = push(p1 - o1 * (c1 + 1), z1);
            tri(a, b, h);
            tri(a, h, g);
            tri(b, e, i);
            tri(b, i, h);
            tri(e, f, j);
            tri(e, j, i);
        }
        for (std::size_t s = 1; s + 1 < m; ++s) {
            const float turn = turnAt(s);
            if (turn < kMiterTurn) continue;
            const Vector2 p = c.points[idx[s]];
            const Vector2 da = dirOf(s - 1), db = dirOf(s);
            const float cross = da.x * db.y - da.y * db.x;
            const float side = cross > 0 ? -1.0f : 1.0f;
            const Vector2 na = Vector2{-da.y, da.x} * side;
            arc(p, idx[s], std::atan2(na.y, na.x), -side * turn, 1);
        }
        // Round caps.
        {
            const Vector2 p = c.points[idx.front()];
            const Vector2 d = glm::normalize(c.points[idx[1]] - p);
            arc(p, idx.front(), std::atan2(d.x, -d.y), kPi, 4);
        }
        {
            const Vector2 p = c.points[idx.back()];
            const Vector2 d = glm::normalize(p - c.points[idx[idx.size() - 2]]);
            arc(p, idx.back(), std::atan2(-d.x, d.y), kPi, 4);
        }
    }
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
    const float r = float(qr) / 4, sm = float(qs) / 4;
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

void SdlRenderer::DrawFocusOverlay(const DrawCommand& c) {
    PushClip(c.rect);
    const float rx0 = std::round(c.rect.x), ry0 = std::round(c.rect.y);
    const float rx1 = std::round(c.rect.XMax()), ry1 = std::round(c.rect.YMax());
    const Texture* g = c.radius > 0 ? GradientTexture(c.radius, c.smooth) : nullptr;
    if (!g || !g->texture) {
        FillRect({rx0, ry0, rx1 - rx0, ry1 - ry0}, c.color);
        PopClip();
        return;
    }
    // The gradient square, then four rectangles around it: top, bottom, left, right.
    const float bx0 = std::round(c.center.x - float(g->width) * 0.5f), by0 = std::round(c.center.y - float(g->height) * 0.5f);
    const float bx1 = bx0 + float(g->width), by1 = by0 + float(g->height);
    const SDL_Color k = ToSdl(c.color);
    SDL_SetTextureColorMod(g->texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(g->texture, k.a);
    const SDL_Rect box{static_cast<int>(bx0), static_cast<int>(by0), g->width, g->height};
    SDL_RenderCopy(mRenderer, g->texture, nullptr, &box);
    FillRect({rx0, ry0, rx1 - rx0, std::clamp(by0, ry0, ry1) - ry0}, c.color);
    FillRect({rx0, std::clamp(by1, ry0, ry1), rx1 - rx0, ry1 - std::clamp(by1, ry0, ry1)}, c.color);
    const float my0 = std::clamp(by0, ry0, ry1), my1 = std::clamp(by1, ry0, ry1);
    FillRect({rx0, my0, std::clamp(bx0, rx0, rx1) - rx0, my1 - my0}, c.color);
    FillRect({std::clamp(bx1, rx0, rx1), my0, rx1 - std::clamp(bx1, rx0, rx1), my1 - my0}, c.color);
    PopClip();
}

// --- cache upkeep -----------------------------------------------------------------------------

void SdlRenderer::Evict() {
    auto dropUnused = [this](std::unordered_map<std::uint64_t, Texture>& cache, bool sprites) {
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUse < mFrame - kUnusedFrames) {
                if (sprites) mSpriteBytes -= std::min(mSpriteBytes, it->second.bytes);
                FreeTexture(it->second);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    dropUnused(mSprites, true);
    dropUnused(mPolygons, false);
    dropUnused(mGradients, false);
    dropUnused(mPlates, false);
    dropUnused(mLines, false);
    for (auto it = mLineSeen.begin(); it != mLineSeen.end();) {
        it = it->second < mFrame - 2 ? mLineSeen.erase(it) : std::next(it);
    }
    // Over budget: least recently used sprite rasters go first.
    while (mSpriteBytes > kSpriteBudget && !mSprites.empty()) {
        auto oldest = std::min_element(mSprites.begin(), mSprites.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        if (oldest->second.lastUse >= mFrame) break;  // everything is in use this frame
        mSpriteBytes -= std::min(mSpriteBytes, oldest->second.bytes);
        FreeTexture(oldest->second);
        mSprites.erase(oldest);
    }
    for (auto it = mSpriteSizes.begin(); it != mSpriteSizes.end();) {
        it = it->second.frame < mFrame - kUnusedFrames ? mSpriteSizes.erase(it) : std::next(it);
    }
}

SDL_Surface* SdlRenderer::Rasterise(const Sprite& sprite, int width, int height) {
    if (sprite.Data().size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(sprite.Data().data(), static_cast<int>(sprite.Data().size()));
    if (!rw) return nullptr;
    SDL_Surface* s = sprite.GetFormat() == Sprite::Format::Svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    return s;
}

bool SdlRenderer::CanRasterise(const Sprite& sprite, int width, int height) {
    SDL_Surface* s = Rasterise(sprite, std::clamp(width, 1, 8192), std::clamp(height, 1, 8192));
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

}  // namespace engine
