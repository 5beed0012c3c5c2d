/*
 * Stages each showcase state on a headless 540x960 backend, saves a screenshot and compares it
 * with the stored image of the same name. The state's name ties the steps together: it selects the
 * scene, names both PNG files and becomes the test's suffix. The screenshot is written to the
 * build directory before anything is compared, so it remains there for inspection after a failure.
 * With QUARROW_UPDATE_GOLDEN set to 1 the screenshot replaces the stored image and the test is
 * skipped.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreensTestSupport.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "ui/ScreenShowcase.h"

namespace {

namespace fs = std::filesystem;

// A pixel differs when one of its channels is off by more than this; a few such pixels are allowed
// for anti-aliased edges that land differently on another machine.
constexpr int kChannelTolerance = 10;
// At 540x960 there are 518400 pixels, so up to 518 may differ.
constexpr double kAllowedDifferentFraction = 0.001;

const char* kLevelPicture = "content/levels/lvl_001_ball/pictures/lvl_001_ball";

fs::path GoldenDir() { return fs::path(QUARROW_SOURCE_DIR) / "tests/game/ui/golden"; }
fs::path ShotDir() { return fs::path(QUARROW_BINARY_DIR) / "screens"; }

struct Diff {
    bool comparable = false;
    long different = 0;
    long total = 0;
    int worst = 0;
};

// Both images are converted to RGBA32, which fixes the byte order as R, G, B, A whatever format
// the PNG loaded as. If loading or conversion fails, or the sizes differ, `comparable` stays false
// and the counts stay zero; callers must check it first, because zero differences would otherwise
// pass.
Diff Compare(const fs::path& a, const fs::path& b) {
    Diff d;
    SDL_Surface* sa = IMG_Load(a.string().c_str());
    SDL_Surface* sb = IMG_Load(b.string().c_str());
    if (sa && sb) {
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
        if (ca && cb && ca->w == cb->w && ca->h == cb->h) {
            d.comparable = true;
            d.total = long(ca->w) * ca->h;
            for (int y = 0; y < ca->h; ++y) {
                // Rows are stepped by pitch, as a surface may pad them beyond width * 4 bytes.
                const auto* ra = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
                const auto* rb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
                for (int x = 0; x < ca->w * 4; x += 4) {
                    int worst = 0;
                    // The fourth byte, alpha, is left out. A pixel counts by its worst channel:
                    // offsets of 10, 3 and 0 pass, while a single 11 makes it different.
                    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(ra[x + c]) - int(rb[x + c])));
                    d.worst = std::max(d.worst, worst);
                    if (worst > kChannelTolerance) ++d.different;
                }
            }
        }
        if (ca) SDL_FreeSurface(ca);
        if (cb) SDL_FreeSurface(cb);
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return d;
}

class ScreensGoldenTest : public quarrow::test::ScreensFixture, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        ASSERT_TRUE(backend.Init({540, 960, false}));
    }
    void TearDown() override {
        // The scene is reset while the backend is still up, the reverse of the order in SetUp.
        ScreensFixture::TearDown();
        backend.Shutdown();
    }
    engine::HeadlessBackend backend;
};

TEST_P(ScreensGoldenTest, MatchesItsGoldenImage) {
    const std::string state = GetParam();
    ASSERT_TRUE(brenlow::ui::ScreenShowcase::Stage(state, (fs::path(QUARROW_SOURCE_DIR) / kLevelPicture).string()));
    fs::create_directories(ShotDir());
    const fs::path shot = ShotDir() / (state + ".png");
    ASSERT_TRUE(backend.Screenshot(shot.string()));

    const fs::path golden = GoldenDir() / (state + ".png");
    const char* update = std::getenv("QUARROW_UPDATE_GOLDEN");
    // This comes before the existence check, so a new state can get its first image this way.
    if (update && std::string(update) == "1") {
        fs::copy_file(shot, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden written: " << golden;
    }
    ASSERT_TRUE(fs::exists(golden)) << "no golden image " << golden << " (run with QUARROW_UPDATE_GOLDEN=1)";
    const Diff d = Compare(shot, golden);
    ASSERT_TRUE(d.comparable) << shot << " and " << golden << " differ in size or cannot be read";
    EXPECT_LE(double(d.different), kAllowedDifferentFraction * double(d.total))
        << d.different << " of " << d.total << " pixels differ by more than " << kChannelTolerance
        << " (worst " << d.worst << "); see " << shot;
}

// GoogleTest accepts only letters, digits and underscores in these suffixes, and they must be
// unique, so state names have to keep to that.
INSTANTIATE_TEST_SUITE_P(States, ScreensGoldenTest, ::testing::ValuesIn(brenlow::ui::ScreenShowcase::StateNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
