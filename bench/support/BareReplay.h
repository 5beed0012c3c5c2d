#pragma once
// A bare SDL program's frame: what a careful hand-written SDL program does to put the same picture on the
// screen as the engine, with nothing of the engine in it. Every picture is rasterised once at the size it is
// drawn and copied 1:1; a 9-sliced panel is composed once at its size; texts are rendered once in their
// colour; a translucent fill (the fader) is an opaque texture blitted with constant alpha; opaque things are
// copied without blending. A frame is then only the copies, in order, inside their clip rectangles.
//
// The frame is described as a list of operations, one a line in text form (for a bare program in its own
// process) or built in memory (side by side with the engine in one process):
//   clip X Y W H | unclip | fill R G B A X Y W H | image SRC R G B A X Y W H
//   sliced SRC R G B A X Y W H SCALE L B R T | text FONT SIZE WRAP ALIGN R G B A X Y W H TEXT...
// Rectangles are whole draw pixels (top-left origin); colours 0..255; SRC and FONT are file paths; a picture
// may instead come with its bytes (in memory only). ALIGN is the engine's text anchor (0..8).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct BareOp {
    enum class Kind { Clip, Unclip, Fill, Image, Sliced, Text };
    Kind kind = Kind::Fill;
    SDL_Rect rect{0, 0, 0, 0};
    SDL_Color color{255, 255, 255, 255};
    std::string source;  // picture or font file
    std::string bytes;   // picture bytes when there is no file
    float scale = 1;     // sliced: raster pixels per picture pixel
    int border[4] = {0, 0, 0, 0};  // sliced: left, bottom, right, top in picture pixels
    int fontSize = 0;
    int wrap = 0;
    int align = 0;
    std::string text;
};

/// The description's text form, one operation a line.
inline std::string WriteOps(const std::vector<BareOp>& ops) {
    std::ostringstream out;
    for (const BareOp& o : ops) {
        const SDL_Rect& r = o.rect;
        const SDL_Color& k = o.color;
        auto colorRect = [&] {
            out << int(k.r) << ' ' << int(k.g) << ' ' << int(k.b) << ' ' << int(k.a) << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' '
                << r.h;
        };
        switch (o.kind) {
            case BareOp::Kind::Clip:
                out << "clip " << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h;
                break;
            case BareOp::Kind::Unclip:
                out << "unclip";
                break;
            case BareOp::Kind::Fill:
                out << "fill ";
                colorRect();
                break;
            case BareOp::Kind::Image:
                out << "image " << o.source << ' ';
                colorRect();
                break;
            case BareOp::Kind::Sliced:
                out << "sliced " << o.source << ' ';
                colorRect();
                out << ' ' << o.scale << ' ' << o.border[0] << ' ' << o.border[1] << ' ' << o.border[2] << ' ' << o.border[3];
                break;
            case BareOp::Kind::Text:
                out << "text " << o.source << ' ' << o.fontSize << ' ' << o.wrap << ' ' << o.align << ' ';
                colorRect();
                out << ' ' << o.text;
                break;
        }
        out << '\n';
    }
    return out.str();
}

/// Reads the text form back; false on a line it does not know.
inline bool ReadOps(const std::string& text, std::vector<BareOp>& ops) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream l(line);
        std::string kind;
        l >> kind;
        BareOp o;
        int k[4] = {255, 255, 255, 255};
        auto colorRect = [&] {
            l >> k[0] >> k[1] >> k[2] >> k[3] >> o.rect.x >> o.rect.y >> o.rect.w >> o.rect.h;
            o.color = {Uint8(k[0]), Uint8(k[1]), Uint8(k[2]), Uint8(k[3])};
        };
        if (kind == "clip") {
            o.kind = BareOp::Kind::Clip;
            l >> o.rect.x >> o.rect.y >> o.rect.w >> o.rect.h;
        } else if (kind == "unclip") {
            o.kind = BareOp::Kind::Unclip;
        } else if (kind == "fill") {
            o.kind = BareOp::Kind::Fill;
            colorRect();
        } else if (kind == "image") {
            o.kind = BareOp::Kind::Image;
            l >> o.source;
            colorRect();
        } else if (kind == "sliced") {
            o.kind = BareOp::Kind::Sliced;
            l >> o.source;
            colorRect();
            l >> o.scale >> o.border[0] >> o.border[1] >> o.border[2] >> o.border[3];
        } else if (kind == "text") {
            o.kind = BareOp::Kind::Text;
            l >> o.source >> o.fontSize >> o.wrap >> o.align;
            colorRect();
            l.get();
            std::getline(l, o.text);
        } else {
            return false;
        }
        if (!l && !l.eof()) return false;
        ops.push_back(std::move(o));
    }
    return true;
}

/// Prepares the textures of a description once, then draws it as often as asked.
class BareReplay {
public:
    ~BareReplay() { Release(); }

    /// Rasterises and uploads everything the frame needs; false (with `error`) when something cannot be.
    bool Prepare(SDL_Renderer* renderer, std::vector<BareOp> ops, std::string& error) {
        Release();
        mRenderer = renderer;
        mOps = std::move(ops);
        int outW = 0, outH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        if (!TTF_WasInit() && TTF_Init() != 0) return (error = TTF_GetError()), false;
        for (BareOp& o : mOps) {
            Step s;
            s.op = &o;
            switch (o.kind) {
                case BareOp::Kind::Clip:
                case BareOp::Kind::Unclip:
                    break;
                case BareOp::Kind::Fill:
                    if (o.color.a < 255) {
                        // An opaque plate of the fill's colour, blitted with constant alpha.
                        SDL_Surface* plate = SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_RGB888);
                        SDL_FillRect(plate, nullptr, SDL_MapRGB(plate->format, o.color.r, o.color.g, o.color.b));
                        s.texture = SDL_CreateTextureFromSurface(renderer, plate);
                        SDL_FreeSurface(plate);
                        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                        SDL_SetTextureAlphaMod(s.texture, o.color.a);
                        s.src = o.rect;
                    }
                    break;
                case BareOp::Kind::Image: {
                    SDL_Surface* raster = Rasterise(o, o.rect.w, o.rect.h, error);
                    if (!raster) return false;
                    s.texture = Upload(raster, o.color);
                    s.src = {0, 0, raster->w, raster->h};
                    SDL_FreeSurface(raster);
                    break;
                }
                case BareOp::Kind::Sliced:
                    if (!Compose(o, s, error)) return false;
                    break;
                case BareOp::Kind::Text: {
                    TTF_Font* font = Font(o.source, o.fontSize, error);
                    if (!font) return false;
                    const int a = o.align % 3;
                    TTF_SetFontWrappedAlign(font, a == 0 ? TTF_WRAPPED_ALIGN_LEFT : a == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
                    SDL_Color ink = o.color;
                    ink.a = 255;
                    SDL_Surface* t = TTF_RenderUTF8_Blended_Wrapped(font, o.text.c_str(), ink, Uint32(o.wrap));
                    if (!t) return (error = TTF_GetError()), false;
                    s.texture = SDL_CreateTextureFromSurface(renderer, t);
                    SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                    if (o.color.a < 255) SDL_SetTextureAlphaMod(s.texture, o.color.a);
                    s.src = {0, 0, t->w, t->h};
                    // Placed in its rectangle as the text's anchor says.
                    float x = float(o.rect.x), y = float(o.rect.y);
                    const int row = o.align / 3;
                    if (a == 1) x += float(o.rect.w - t->w) * 0.5f;
                    if (a == 2) x += float(o.rect.w - t->w);
                    if (row == 1) y += float(o.rect.h - t->h) * 0.5f;
                    if (row == 2) y += float(o.rect.h - t->h);
                    s.dst = {int(std::lround(x)), int(std::lround(y)), t->w, t->h};
                    SDL_FreeSurface(t);
                    break;
                }
            }
            if (o.kind != BareOp::Kind::Text) s.dst = o.rect;
            mSteps.push_back(s);
        }
        return true;
    }

    /// Draws the frame.
    __attribute__((noinline)) void Frame() {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        mClips.clear();
        for (const Step& s : mSteps) {
            const BareOp& o = *s.op;
            switch (o.kind) {
                case BareOp::Kind::Clip: {
                    SDL_Rect r = o.rect;
                    if (!mClips.empty()) SDL_IntersectRect(&r, &mClips.back(), &r);
                    mClips.push_back(r);
                    SDL_RenderSetClipRect(mRenderer, &mClips.back());
                    break;
                }
                case BareOp::Kind::Unclip:
                    if (!mClips.empty()) mClips.pop_back();
                    SDL_RenderSetClipRect(mRenderer, mClips.empty() ? nullptr : &mClips.back());
                    break;
                case BareOp::Kind::Fill:
                    if (s.texture) {
                        SDL_RenderCopy(mRenderer, s.texture, &s.src, &s.dst);
                    } else {
                        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
                        SDL_SetRenderDrawColor(mRenderer, o.color.r, o.color.g, o.color.b, 255);
                        SDL_RenderFillRect(mRenderer, &s.dst);
                    }
                    break;
                default:
                    SDL_RenderCopy(mRenderer, s.texture, &s.src, &s.dst);
                    break;
            }
        }
        SDL_RenderSetClipRect(mRenderer, nullptr);
        SDL_RenderFlush(mRenderer);
    }

private:
    struct Step {
        const BareOp* op = nullptr;
        SDL_Texture* texture = nullptr;
        SDL_Rect src{0, 0, 0, 0};
        SDL_Rect dst{0, 0, 0, 0};
    };

    SDL_Surface* Rasterise(const BareOp& o, int w, int h, std::string& error) {
        std::string data = o.bytes;
        if (data.empty()) {
            std::ifstream in(o.source, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            data = ss.str();
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
        const bool png = data.size() > 4 && data.compare(1, 3, "PNG") == 0;
        SDL_Surface* s = png ? IMG_LoadPNG_RW(rw) : IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        if (!s) error = "cannot rasterise " + o.source + ": " + IMG_GetError();
        return s;
    }

    static bool Opaque(SDL_Surface* s) {
        if (!s->format->Amask) return true;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                if ((row[x] & s->format->Amask) != s->format->Amask) {
                    SDL_UnlockSurface(s);
                    return false;
                }
            }
        }
        SDL_UnlockSurface(s);
        return true;
    }

    SDL_Texture* Upload(SDL_Surface* s, SDL_Color k) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, s);
        SDL_SetTextureColorMod(t, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t, k.a);
        SDL_SetTextureBlendMode(t, Opaque(s) && k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return t;
    }

    // The 9 pieces of a sliced picture, drawn once into a texture of the panel's size.
    bool Compose(const BareOp& o, Step& s, std::string& error) {
        // The picture's own size comes from rasterising it at its natural size first.
        SDL_Surface* natural = Rasterise(o, 0, 0, error);
        if (!natural) return false;
        const int sw = natural->w, sh = natural->h;
        SDL_FreeSurface(natural);
        const int rw = int(std::lround(float(sw) * o.scale)), rh = int(std::lround(float(sh) * o.scale));
        SDL_Surface* raster = Rasterise(o, rw, rh, error);
        if (!raster) return false;
        SDL_Texture* pieces = SDL_CreateTextureFromSurface(mRenderer, raster);
        SDL_SetTextureBlendMode(pieces, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(pieces, SDL_ScaleModeLinear);
        const int tw = raster->w, th = raster->h;
        SDL_FreeSurface(raster);
        const int w = o.rect.w, h = o.rect.h;
        SDL_Texture* panel = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_SetRenderTarget(mRenderer, panel);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
        SDL_RenderClear(mRenderer);
        float l = float(o.border[0]) * o.scale, b = float(o.border[1]) * o.scale, r = float(o.border[2]) * o.scale,
              t = float(o.border[3]) * o.scale;
        const float fx = (l + r) > float(w) ? float(w) / (l + r) : 1.0f, fy = (b + t) > float(h) ? float(h) / (b + t) : 1.0f;
        l *= fx;
        r *= fx;
        b *= fy;
        t *= fy;
        const float xs[4] = {0, l, float(w) - r, float(w)};
        const float ys[4] = {0, t, float(h) - b, float(h)};  // top-down
        const float us[4] = {0, float(o.border[0]) / float(sw), 1 - float(o.border[2]) / float(sw), 1};
        const float vs[4] = {0, float(o.border[3]) / float(sh), 1 - float(o.border[1]) / float(sh), 1};  // top-down
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                SDL_Rect src{int(std::lround(us[i] * float(tw))), int(std::lround(vs[j] * float(th))), 0, 0};
                src.w = int(std::lround(us[i + 1] * float(tw))) - src.x;
                src.h = int(std::lround(vs[j + 1] * float(th))) - src.y;
                SDL_Rect dst{int(std::lround(xs[i])), int(std::lround(ys[j])), 0, 0};
                dst.w = int(std::lround(xs[i + 1])) - dst.x;
                dst.h = int(std::lround(ys[j + 1])) - dst.y;
                if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) SDL_RenderCopy(mRenderer, pieces, &src, &dst);
            }
        }
        SDL_SetRenderTarget(mRenderer, nullptr);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        SDL_DestroyTexture(pieces);
        SDL_SetTextureColorMod(panel, o.color.r, o.color.g, o.color.b);
        SDL_SetTextureAlphaMod(panel, o.color.a);
        SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_BLEND);
        s.texture = panel;
        s.src = {0, 0, w, h};
        return true;
    }

    TTF_Font* Font(const std::string& path, int size, std::string& error) {
        const std::string key = path + "#" + std::to_string(size);
        auto it = mFonts.find(key);
        if (it != mFonts.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f) {
            error = "cannot open font " + path + ": " + TTF_GetError();
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        mFonts[key] = f;
        return f;
    }

    void Release() {
        for (Step& s : mSteps) {
            if (s.texture) SDL_DestroyTexture(s.texture);
        }
        mSteps.clear();
        for (auto& [key, f] : mFonts) TTF_CloseFont(f);
        mFonts.clear();
    }

    SDL_Renderer* mRenderer = nullptr;
    std::vector<BareOp> mOps;
    std::vector<Step> mSteps;
    std::vector<SDL_Rect> mClips;
    std::map<std::string, TTF_Font*> mFonts;
};

}  // namespace bench
