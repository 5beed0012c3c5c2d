// What a player sees and hears of a stroke, through the built game: pieces between far-apart reports
// are judged, a wrong stroke shows where it left in the error colour and fades, touched targets light
// up, a solved picture takes no more strokes, and the back action never quits.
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

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Pixels of a screenshot within a few steps of a colour.
int PixelsNear(const fs::path& png, SDL_Color want, int tolerance = 20) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return -1;
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + 4 * x;
            if (std::abs(p[0] - want.r) <= tolerance && std::abs(p[1] - want.g) <= tolerance && std::abs(p[2] - want.b) <= tolerance) ++n;
        }
    }
    SDL_FreeSurface(s);
    return n;
}

// A player who switched sounds on in an earlier session.
void SoundsOn(const GameInstall& game) {
    ASSERT_TRUE(engine::PlayerPrefs::Open((game.DataDir() / "prefs.sqlite").string()));
    engine::PlayerPrefs::SetInt("brenlow_sounds_on", 1);
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
}

constexpr SDL_Color kError{0xF2, 0x6B, 0x6B, 255};
constexpr SDL_Color kInk{0x2B, 0x3A, 0x55, 255};

// Where the pictures land on the 540×960 headless screen: every level is 512 world units wide and fitted
// between the panels the same way, world (256, 256) at (0.4991, 0.4797) and 1.053 pixels a world unit.
std::string At(float worldX, float worldY) {
    const float x = (269.5f + (worldX - 256) * 1.053f) / 540, y = (460.5f - (worldY - 256) * 1.053f) / 960;
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

// Level 2's two targets lie on the line between two reports that are both off the targets: the piece
// between them touches both, so the stroke solves.
TEST(StrokeFeel, AStrokeWhosePiecesCrossBothTargetsOfLevelTwoSolves) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-level 1 60\nsolve\nuntil-visible NextButton 30\ntap NextButton\nuntil-level 2 60\n"
        "down " + At(94, 258) + "\n" +   // in the left knob, 30 units from the target at (124, 258)
        "move " + At(418, 258) + "\n" +  // in the right knob, 30 units from the target at (388, 258)
        "up\nuntil-visible NextButton 30\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    const auto finishes = LevelFinishes(game.Events());
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[1]["params"].value("level_number", 0), 2);
    EXPECT_EQ(finishes[1]["params"].value("result", ""), "win");
    EXPECT_EQ(finishes[1]["params"].value("top_wrong_count", -1), 0);
    EXPECT_EQ(Count(game.Log(), "new colider founded on mouse pos: circle_id2"), 1u);
}

// A miss on level 1: the error-coloured line with the cross where it left, the wrong sound, and after
// 0.5 s the line gone. Touching the target puts its check mark on it; after the solve the picture takes
// no stroke: nothing is drawn and nothing judged.
TEST(StrokeFeel, AMissSaysWhereItLeftTouchedTargetsLightUpAndASolvedPictureTakesNoStroke) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    SoundsOn(game);
    const std::string target = At(256, 256);
    const Outcome o = game.RunScript(
        "until-level 1 60\nwait 1\nscreenshot base\n"
        "miss\nscreenshot miss_now\nwait 0.5\nscreenshot miss_later\n"
        "expect-count ExitMark 1\nexpect-count CheckMark 0\n"
        "down " + target + "\nexpect-count CheckMark 1\nup\n"
        "until-visible NextButton 30\nwait 1.5\nexpect-count CheckMark 0\nscreenshot solved\n"
        "down 0.30 0.48\nmove 0.50 0.48\nmove 0.70 0.48\nexpect-count CheckMark 0\nscreenshot solved_drag\nup\n"
        "back\nexpect-visible NextButton\n");
    ASSERT_EQ(o.status, 0) << Describe(o);

    const int base = PixelsNear(game.OutDir() / "base.png", kError);
    const int now = PixelsNear(game.OutDir() / "miss_now.png", kError);
    const int later = PixelsNear(game.OutDir() / "miss_later.png", kError);
    ASSERT_GE(base, 0);
    EXPECT_GT(now - base, 500) << "the wrong stroke's line in the error colour";
    EXPECT_LT(later - base, 300) << "only the cross is left after 0.5 s, the line is gone";
    EXPECT_GT(later - base, 30) << "the cross is still there";

    const int inkBefore = PixelsNear(game.OutDir() / "solved.png", kInk, 12);
    const int inkDragged = PixelsNear(game.OutDir() / "solved_drag.png", kInk, 12);
    EXPECT_LT(std::abs(inkDragged - inkBefore), 80) << "a stroke over the solved picture draws no line";

    const std::string log = game.Log();
    EXPECT_EQ(Count(log, "new colider founded on mouse pos: circle_id1"), 1u) << "only the solving touch is judged";
    const json state = game.State();
    const json sounds = state["audio"]["sounds"];
    ASSERT_TRUE(sounds.is_array()) << state.dump();
    for (const char* clip : {"wrong", "pop", "win"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), clip), sounds.end()) << clip << " in " << sounds.dump();
    const auto finishes = LevelFinishes(game.Events());
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["params"].value("top_wrong_count", 0), 1) << "the miss was one wrong try";
    EXPECT_EQ(Count(log, "[BackActionRouter]"), 0u) << "no popup was open for the back action to close";
}

// The back action closes the popup on top, or the settings card the gear slid out, and otherwise does
// nothing; the game never quits on it.
TEST(StrokeFeel, BackClosesTheTopPopupAndNeverQuits) {
    GameInstall game;
    ASSERT_TRUE(game.Ready());
    const Outcome o = game.RunScript(
        "until-level 1 60\nback\nwait 0.5\nexpect-level 1\n"
        "tap SettingsButton\nuntil-visible SoundsToggle 10\nwait 0.5\nback\nwait 1\nexpect-hidden SoundsToggle\n"
        "back\nwait 0.5\nexpect-level 1\nsolve\nuntil-visible NextButton 30\ntap NextButton\n"
        "until-level 2 60\nsolve\nuntil-visible NextButton 30\ntap NextButton\n"
        "until-level 3 60\nsolve\nuntil-visible Star5 30\nback\nwait 1\nexpect-hidden RateGamePopup\n"
        "until-visible NextButton 30\n");
    ASSERT_EQ(o.status, 0) << Describe(o);
    EXPECT_EQ(Count(game.Log(), "[BackActionRouter] back closes RateGamePopup"), 1u);
    EXPECT_EQ(Count(game.Log(), "[BackActionRouter]"), 1u) << "the settings card is a panel, not a popup";
    EXPECT_EQ(LevelFinishes(game.Events()).size(), 3u) << "the game went on after every back";
}
