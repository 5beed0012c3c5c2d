// The look's two switches through the built game: a left-handed player has the hint button on the left,
// and the dark theme darkens the screens and the level picture alike.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameInstall.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace quarrow::e2e;

namespace {

// Pixels of a screenshot's rectangle [x0, x1) × [y0, y1) within a few steps of a colour.
int PixelsNear(const fs::path& png, SDL_Color want, int x0, int y0, int x1, int y1, int tolerance = 16) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x) {
            const Uint8* p = row + 4 * x;
            if (std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance && std::abs(p[2] - want.b) <= tolerance) ++n;
        }
    }
    SDL_FreeSurface(s);
    return n;
}

// A player who set switches in an earlier session.
void Stored(const GameInstall& game, bool leftHanded, bool dark) {
    ASSERT_TRUE(engine::PlayerPrefs::Open((game.DataDir() / "prefs.sqlite").string()));
    engine::PlayerPrefs::SetInt("brenlow_left_handed", leftHanded ? 1 : 0);
    engine::PlayerPrefs::SetInt("brenlow_dark_theme", dark ? 1 : 0);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
}

constexpr SDL_Color kAccent{0xFF, 0xB2, 0x3F, 255};
constexpr SDL_Color kLightGround{0xFF, 0xF6, 0xE9, 255};
constexpr SDL_Color kDarkGround{0x22, 0x1E, 0x30, 255};
constexpr int kW = 540, kH = 960;

}  // namespace

TEST(LookSwitches, ALeftHandedPlayerInTheDarkHasTheHintButtonOnTheLeftAndADarkLevel) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    Stored(game, true, true);
    const Outcome o = game.RunScript(
        "until-level 1 60\nwait 1\nscreenshot look\ntap HintButton\nwait 1\nsolve\nuntil-visible NextButton 30\n"
        "expect-pref brenlow_dark_theme 1\nexpect-pref brenlow_left_handed 1\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const fs::path shot = game.OutDir() / "look.png";
    // The bulb of the hint button: amber in the left half of the top panel, none in the right half.
    EXPECT_GT(PixelsNear(shot, kAccent, 0, 0, kW / 2, 120), 300);
    EXPECT_LT(PixelsNear(shot, kAccent, kW / 2, 0, kW, 120), 20);
    // The ground around and inside the level picture is the dark ground; nothing of the light one is left.
    EXPECT_GT(PixelsNear(shot, kDarkGround, 0, 120, kW, kH - 140, 6), kW * (kH - 260) / 3);
    EXPECT_EQ(PixelsNear(shot, kLightGround, 0, 0, kW, kH, 4), 0);
}

TEST(LookSwitches, ByDefaultTheHintButtonIsOnTheRightAndTheLookIsLight) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript("until-level 1 60\nwait 1\nscreenshot look\nexpect-pref brenlow_dark_theme absent\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const fs::path shot = game.OutDir() / "look.png";
    EXPECT_LT(PixelsNear(shot, kAccent, 0, 0, kW / 2, 120), 20);
    EXPECT_GT(PixelsNear(shot, kAccent, kW / 2, 0, kW, 120), 300);
    EXPECT_GT(PixelsNear(shot, kLightGround, 0, 120, kW, kH - 140, 6), kW * (kH - 260) / 3);
}
// The switches in the settings card act at once: the gear and the card go to the right and the hint
// button to the left, and the look turns dark, both stored.
TEST(LookSwitches, TheSettingsCardsSwitchesMirrorThePanelAndDarkenTheLookAtOnce) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-level 1 60\nwait 1\ntap SettingsButton\nuntil-visible LeftHandedToggle 10\nwait 0.5\n"
        "tap LeftHandedToggle\nwait 0.3\nexpect-pref brenlow_left_handed 1\nscreenshot mirrored\n"
        "tap DarkThemeToggle\nwait 0.3\nexpect-pref brenlow_dark_theme 1\nscreenshot dark\n"
        "back\nwait 1\nscreenshot closed\nsolve\nuntil-visible NextButton 30\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const fs::path mirrored = game.OutDir() / "mirrored.png", dark = game.OutDir() / "dark.png";
    EXPECT_GT(PixelsNear(mirrored, kAccent, 0, 0, kW / 2, 120), 300) << "the hint button went left";
    EXPECT_LT(PixelsNear(mirrored, kAccent, kW / 2, 0, kW, 120), 20);
    EXPECT_GT(PixelsNear(mirrored, kLightGround, 0, 120, kW, kH - 140, 6), 0);
    EXPECT_EQ(PixelsNear(dark, kLightGround, 0, 0, kW, kH, 4), 0) << "nothing of the light ground is left";
    EXPECT_GT(PixelsNear(game.OutDir() / "closed.png", kDarkGround, 0, 120, kW, kH - 140, 6), kW * (kH - 260) / 3);
}
