/*
 * Draws a figure in two passes: SDL_image rasterises the SVG without its text, then each label is
 * rendered by SDL_ttf and blended on top at a position worked out from its anchor, baseline and
 * rotation. Fonts are opened on first use and kept for the length of one call. SDL_ttf is started
 * and stopped here only if it was not already running. A font that cannot be opened ends the label
 * loop but still passes through the common clean-up, and no PNG is written then.
 */
#include "tools/charts/FigureRaster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace quarrow::charts {

namespace {

// Splits "#RRGGBB" by shifts, the casts dropping the higher bytes: "#3B3355" gives 0x3B, 0x33,
// 0x55. A string of another length or without the hash gives opaque black.
SDL_Color Parse(const std::string& hex) {
    SDL_Color c{0, 0, 0, 255};
    if (hex.size() == 7 && hex[0] == '#') {
        const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
        c.r = static_cast<Uint8>(v >> 16);
        c.g = static_cast<Uint8>(v >> 8);
        c.b = static_cast<Uint8>(v);
    }
    return c;
}

// The surface turned a quarter counter-clockwise.
SDL_Surface* TurnLeft(SDL_Surface* s) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->h, s->w, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may include padding, so it is divided by four to step in
        // 32-bit pixels; the source must therefore be a 32-bit surface, which WritePng sees to by
        // converting first.
        const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) {
            // Column x becomes row w-1-x and row y becomes column y. In a 3x2 source the top right
            // pixel (2,0) lands at (0,0) of the 2x3 result, so text reads upwards.
            static_cast<Uint32*>(out->pixels)[(s->w - 1 - x) * (out->pitch / 4) + y] = row[x];
        }
    }
    return out;
}

struct FontCloser {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

}  // namespace

std::string FigureRaster::DefaultFontFolder() {
    namespace fs = std::filesystem;
    const char* candidates[] = {"assets/fonts", QUARROW_CHARTS_SOURCE_DIR "/assets/fonts", "/usr/share/fonts/truetype/dejavu"};
    std::error_code ec;
    for (const char* c : candidates) {
        // The error-code overload keeps an unreadable folder from throwing. Both files must be
        // present, as WritePng picks between them by weight.
        if (fs::is_regular_file(fs::path(c) / "DejaVuSans.ttf", ec) && fs::is_regular_file(fs::path(c) / "DejaVuSans-Bold.ttf", ec)) {
            return c;
        }
    }
    return {};
}

bool FigureRaster::WritePng(const Figure& figure, const std::string& path, const std::string& fontFolder, std::string& error) {
    const std::string svg = figure.Svg(false);
    // The stream reads the string's own memory, so svg must stay alive and unchanged until the
    // loading is done.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, figure.Width(), figure.Height()) : nullptr;
    // The SVG loader leaves the stream open, so it is closed here on success and failure alike.
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        error = std::string("the figure's shapes could not be drawn: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* canvas = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!canvas) {
        error = std::string("no canvas: ") + SDL_GetError();
        return false;
    }
    const bool ttfWasUp = TTF_WasInit() > 0;
    if (!ttfWasUp && TTF_Init() != 0) {
        SDL_FreeSurface(canvas);
        error = std::string("the font renderer did not start: ") + TTF_GetError();
        return false;
    }
    bool ok = true;
    {
        // The enclosing block ends before TTF_Quit, so the fonts are closed while the library is
        // still running.
        std::map<std::pair<int, bool>, std::unique_ptr<TTF_Font, FontCloser>> fonts;
        for (const Figure::Label& l : figure.Labels()) {
            // The rounded size is also the cache key, so 11.2 and 11.4 share one font; sizes below
            // 6 are raised to 6.
            const int size = std::max(6, static_cast<int>(std::lround(l.Size)));
            auto& font = fonts[{size, l.Bold}];
            if (!font) {
                const std::string file = fontFolder + (l.Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
                font.reset(TTF_OpenFont(file.c_str(), size));
                if (!font) {
                    error = "cannot open the font " + file + ": " + TTF_GetError();
                    ok = false;
                    break;
                }
            }
            if (l.Text.empty()) continue;
            SDL_Surface* text = TTF_RenderUTF8_Blended(font.get(), l.Text.c_str(), Parse(l.Colour));
            if (!text) continue;
            SDL_Surface* upright = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(text);
            if (!upright) continue;
            const bool turned = std::abs(l.Rotate - 90.0) < 1e-6;
            SDL_Surface* drawn = turned ? TurnLeft(upright) : upright;
            // TurnLeft returned a new surface, so the source is freed here; for a level label,
            // drawn is that same surface and is freed after the blit.
            if (turned) SDL_FreeSurface(upright);
            if (!drawn) continue;
            // The label's point is on its baseline; the rendered line holds the ascent above it.
            const int ascent = TTF_FontAscent(font.get());
            // After the quarter turn the text runs along the surface's height.
            const int length = turned ? drawn->h : drawn->w;
            const double shift = l.Align == Figure::Anchor::Start ? 0.0 : (l.Align == Figure::Anchor::Middle ? length * 0.5 : length);
            SDL_Rect dst{};
            if (turned) {
                dst.x = static_cast<int>(std::lround(l.X - ascent));
                // The text starts at the bottom, so the shift moves it down. With Y 100 and length
                // 40 the top edge is 60 for Start, 80 for Middle and 100 for End.
                dst.y = static_cast<int>(std::lround(l.Y - length + shift));
            } else {
                dst.x = static_cast<int>(std::lround(l.X - shift));
                dst.y = static_cast<int>(std::lround(l.Y - ascent));
            }
            SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(drawn, nullptr, canvas, &dst);
            SDL_FreeSurface(drawn);
        }
    }
    if (!ttfWasUp) TTF_Quit();
    if (ok && IMG_SavePNG(canvas, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(canvas);
    return ok;
}

}  // namespace quarrow::charts
