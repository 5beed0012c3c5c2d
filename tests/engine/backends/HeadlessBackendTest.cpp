/*
 * Runs the engine without a window and checks its simulated time, its drawing and its screenshots.
 * Init sets the screen size, RunFrames and RunSeconds advance time in steps of 1/60 s, and
 * Screenshot draws the scene as it stands into a PNG. Scene, time, clock and screen size are
 * shared by the whole process, so the fixture resets them around each test. Frame and render
 * counters are therefore compared with a value read beforehand.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

class HeadlessBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Reset();
        Time::Reset();
    }
    void TearDown() override {
        backend.Shutdown();
        SceneManager::Reset();
        // One test installs a simulated clock and others change the screen size, so both are put
        // back here for the tests that follow.
        Clock::UseSystem();
        Screen::SetSize(540, 960);
    }
    // Makes a camera at z = 10 over the default scene plane. The parsed colour is dereferenced
    // unchecked, so hex must be a valid colour.
    Camera* MakeCamera(const char* hex) {
        GameObject* go = GameObject::Create("cam");
        go->GetTransform()->SetPosition({0, 0, 10});
        Camera* c = go->AddComponent<Camera>();
        c->backgroundColor = *Color::FromHex(hex);
        return c;
    }
    HeadlessBackend backend;
};

}  // namespace

TEST_F(HeadlessBackendTest, RunsSimulatedTimeAndMovesASimulatedClockAlong) {
    ASSERT_TRUE(backend.Init());
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
    const std::int64_t start = 638000000000000000;  // some day in 2022
    Clock::UseSimulated(start);
    const std::int64_t frames = Time::FrameCount();
    backend.RunSeconds(2.0);
    EXPECT_EQ(Time::FrameCount() - frames, 120);
    // Ticks are 100 ns long, so 1e7 of them make a second and the two seconds run above move the
    // clock by 20,000,000.
    EXPECT_NEAR(double(Clock::UtcNowTicks() - start) / 1e7, 2.0, 1e-6);
    backend.RunFrames(30);
    // The count goes on from the 120 frames of the two seconds: 120 + 30 = 150.
    EXPECT_EQ(Time::FrameCount() - frames, 150);
}

TEST_F(HeadlessBackendTest, DrawsOnlyWhenAskedUnlessToldToDrawEveryFrame) {
    ASSERT_TRUE(backend.Init());
    Camera* cam = MakeCamera("#FFF6E9");
    const std::int64_t before = RenderPipeline::FramesRendered();
    backend.RunFrames(10);
    EXPECT_EQ(RenderPipeline::FramesRendered(), before);
    // Told to draw every frame, it draws as the window does: the first frame, then each frame that
    // changes the picture; a frame that changes nothing is built, found the same and not drawn.
    backend.SetRenderEveryFrame(true);
    const std::int64_t unchanged = RenderPipeline::FramesUnchanged();
    backend.RunFrames(10);
    EXPECT_EQ(RenderPipeline::FramesRendered(), before + 1);
    EXPECT_EQ(RenderPipeline::FramesUnchanged(), unchanged + 9);
    for (int i = 0; i < 10; ++i) {
        // Green goes from 0.50 to 0.59 in steps of about 2.5 levels out of 255, so each of the ten
        // frames really differs from the one before. With the first drawn frame that makes 11.
        cam->backgroundColor.g = 0.5f + 0.01f * static_cast<float>(i);
        backend.RunFrames(1);
    }
    EXPECT_EQ(RenderPipeline::FramesRendered(), before + 11);
    EXPECT_EQ(RenderPipeline::FramesUnchanged(), unchanged + 9);
}

TEST_F(HeadlessBackendTest, ScreenshotWritesTheCurrentFrameAsPng) {
    HeadlessBackend::Options o;
    o.width = 90;
    o.height = 160;
    ASSERT_TRUE(backend.Init(o));
    MakeCamera("#5B7CFA");
    GameObject* go = GameObject::Create("dot");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" height="2" fill="#F26B6B"/></svg>)");
    r->pixelsPerUnit = 1;  // 2 × 2 units: 32 × 32 px at 16 px a unit
    const std::string path = std::string(QUARROW_BINARY_DIR) + "/headless_shot.png";
    // Removes the picture of an earlier run, which would otherwise let the load below succeed even
    // if nothing was written.
    std::filesystem::remove(path);
    // No frame has been run since the scene was built, so Screenshot has to draw it itself.
    ASSERT_TRUE(backend.Screenshot(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // In this format a pixel reads as 0xRRGGBB whatever layout the PNG was loaded in, which lets
    // it be compared with the hex colours directly.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 90);
    EXPECT_EQ(s->h, 160);
    // The pitch is in bytes and may include padding, so the row step is pitch / 4 pixels and not
    // the width. The mask drops the unused top byte.
    auto at = [s](int x, int y) { return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(5, 5), 0x5B7CFAu);
    // The 32-pixel square is centred at (45, 80) and covers x from 29 to 61, so x = 65 in the next
    // check is background again.
    EXPECT_EQ(at(45, 80), 0xF26B6Bu);
    EXPECT_EQ(at(45 + 20, 80), 0x5B7CFAu);
    SDL_FreeSurface(s);

    Log::SetConsoleEnabled(false);
    EXPECT_FALSE(backend.Screenshot("/nonexistent-folder/x.png"));
    Log::SetConsoleEnabled(true);
}

TEST_F(HeadlessBackendTest, RefusesBadSizes) {
    Log::SetConsoleEnabled(false);
    HeadlessBackend::Options o;
    o.width = 0;
    EXPECT_FALSE(backend.Init(o));
    // A refused Init leaves the backend not ready, and a screenshot then fails too. The same
    // object can still be started afterwards with good options.
    EXPECT_FALSE(backend.IsReady());
    EXPECT_FALSE(backend.Screenshot(std::string(QUARROW_BINARY_DIR) + "/never.png"));
    Log::SetConsoleEnabled(true);
    ASSERT_TRUE(backend.Init());
    ASSERT_TRUE(backend.Resize(200, 300));
    EXPECT_EQ(Screen::Width(), 200);
    EXPECT_EQ(Screen::Height(), 300);
}
