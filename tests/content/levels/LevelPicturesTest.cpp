// The level pictures as the game's SVG rasteriser draws them.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/io/Files.h"

namespace {

// Largest channel difference between two RGBA pixels.
int PixelDiff(const Uint8* a, const Uint8* b) {
    int worst = 0;
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[c]) - int(b[c])));
    return worst;
}

// Every edge row and column of the background is drawn like the line next to it: the picture meets the
// screen without a seam. (A gradient the rasteriser read in pixels once drew a one-pixel band of another
// colour across the top of every level.)
TEST(LevelPictures, EveryBackgroundMeetsTheScreenWithoutASeam) {
    const std::string root = QUARROW_SOURCE_DIR;
    std::string text;
    ASSERT_TRUE(engine::Files::ReadAll(root + "/content/levels/levels.json", text));
    const auto index = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(index.is_discarded());
    constexpr int kSize = 96;
    int checked = 0;
    for (const auto& l : index["levels"]) {
        const std::string scene = l["scene"].get<std::string>();
        SCOPED_TRACE(scene);
        std::string svg;
        ASSERT_TRUE(engine::Files::ReadAll(root + "/content/levels/" + scene + "/pictures/" + scene + "_bg.svg", svg));
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, kSize, kSize);
        SDL_RWclose(rw);
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        auto at = [s](int x, int y) { return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4; };
        int worst = 0;
        for (int i = 0; i < kSize; ++i) {
            worst = std::max({worst, PixelDiff(at(i, 0), at(i, 1)), PixelDiff(at(i, kSize - 1), at(i, kSize - 2)),
                              PixelDiff(at(0, i), at(1, i)), PixelDiff(at(kSize - 1, i), at(kSize - 2, i))});
        }
        // The dots are soft and large, so neighbouring lines differ by a few steps at most.
        EXPECT_LE(worst, 12) << "an edge line of the background stands out";
        // Away from the dots the picture is the screen's own colour (#FFF6E9), opaque.
        int screen = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Uint8* p = at(x, y);
                if (p[0] == 0xFF && p[1] == 0xF6 && p[2] == 0xE9 && p[3] == 0xFF) ++screen;
            }
        }
        EXPECT_GE(screen, kSize * kSize / 2) << "the background is not the screen's colour";
        SDL_FreeSurface(s);
        ++checked;
    }
    EXPECT_GE(checked, 100);
}

}  // namespace
