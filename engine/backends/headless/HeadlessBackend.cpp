/*
 * Gives the engine an offscreen drawing target and drives its frames by hand. Init starts SDL,
 * builds the chain of surface, software renderer and drawer, and hands the drawer to the static
 * RenderPipeline; Shutdown undoes this in reverse. Each frame first waits if the network calls for
 * it, then moves the simulated clock, then runs the frame loop. Resize replaces only the target
 * and leaves SDL running.
 */
#include "engine/backends/headless/HeadlessBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequestManager.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"

namespace engine {

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() { Shutdown(); }

bool HeadlessBackend::Init(const Options& options) {
    // A second Init starts from nothing instead of leaking the first target.
    Shutdown();
    // No video subsystem: the software renderer draws on a plain surface.
    if (SDL_Init(0) != 0) {
        Log::Error(std::string("HeadlessBackend: SDL cannot start: ") + SDL_GetError());
        return false;
    }
    // Set before the target is created, so the Shutdown on failure also quits SDL.
    mSdlStarted = true;
    if (!CreateTarget(options.width, options.height)) {
        Shutdown();
        return false;
    }
    RenderPipeline::SetRenderEveryFrame(options.renderEveryFrame);
    RenderPipeline::Install();
    return true;
}

bool HeadlessBackend::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("HeadlessBackend: bad offscreen size " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    mSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!mSurface) {
        Log::Error(std::string("HeadlessBackend: cannot create the offscreen surface: ") + SDL_GetError());
        return false;
    }
    // The renderer draws straight into the surface but does not own it, so the surface must
    // outlive it and be freed separately.
    mRenderer = SDL_CreateSoftwareRenderer(mSurface);
    if (!mRenderer) {
        Log::Error(std::string("HeadlessBackend: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(mSurface);
        mSurface = nullptr;
        return false;
    }
    mDrawer = std::make_unique<SdlRenderer>(mRenderer);
    Screen::SetSize(width, height);
    RenderPipeline::SetRenderer(mDrawer.get());
    return true;
}

void HeadlessBackend::DestroyTarget() {
    // The pipeline must let go of the drawer before it is destroyed; a renderer set by someone
    // else is left in place. After that each object goes before the one it was built on.
    if (RenderPipeline::GetRenderer() == mDrawer.get()) RenderPipeline::SetRenderer(nullptr);
    mDrawer.reset();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
    if (mSurface) SDL_FreeSurface(mSurface);
    mSurface = nullptr;
}

void HeadlessBackend::Shutdown() {
    if (mDrawer || mSurface) RenderPipeline::Uninstall();
    DestroyTarget();
    if (mSdlStarted) SDL_Quit();
    mSdlStarted = false;
}

bool HeadlessBackend::Resize(int width, int height) {
    if (!mSdlStarted) return false;
    // Pointers taken earlier from Surface or Drawer are invalid from here on, and if the new
    // target fails IsReady turns false.
    DestroyTarget();
    return CreateTarget(width, height);
}

void HeadlessBackend::RunFrame(double seconds) {
    // Simulated time runs as fast as the CPU allows, but a server answers in real time: while the game
    // talks to one, a frame lasts at least as long as it says (less when data arrives), so stalls and
    // retries take the time they would take on a device.
    KeepToRealTime(seconds);
    if (Clock::IsSimulated()) Clock::AdvanceSeconds(seconds);
    FrameLoop::RunFrame(seconds);
}

void HeadlessBackend::KeepToRealTime(double frameSeconds) {
    if (!WebRequestManager::NetworkBusy()) {
        // Forgetting the baseline keeps quiet periods out of the sum when the network gets busy
        // again.
        mPacing = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!mPacing) {
        mPacing = true;
        mPaceStart = now;
        mPacedSeconds = 0;
    }
    mPacedSeconds += frameSeconds;
    // Measured from the start of the busy period, not per frame, so errors do not pile up: after
    // two frames of 1/60 s with 10 ms really passed, the wait is about 23 ms. After a slow frame
    // the value is negative and frames run without waiting until they catch up.
    const double ahead = mPacedSeconds - std::chrono::duration<double>(now - mPaceStart).count();
    // Data arriving ends the wait early; the next frame then waits the longer.
    if (ahead > 0) WebRequestManager::WaitForActivity(ahead);
}

void HeadlessBackend::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) RunFrame(1.0 / 60.0);
}

void HeadlessBackend::RunSeconds(double seconds) {
    double spent = 0;
    // Rounds up to whole frames: 0.02 s runs two. The small tolerance stops rounding in the sum
    // from adding an extra frame.
    while (spent < seconds - 1e-9) {
        RunFrame(1.0 / 60.0);
        spent += 1.0 / 60.0;
    }
}

// Init sets this again from its options, so a choice made earlier does not last.
void HeadlessBackend::SetRenderEveryFrame(bool enabled) { RenderPipeline::SetRenderEveryFrame(enabled); }

void HeadlessBackend::RenderNow() {
    if (!mDrawer) return;
    RenderPipeline::SetRenderer(mDrawer.get());
    RenderPipeline::RenderNow();
}

bool HeadlessBackend::Screenshot(const std::string& path) {
    if (!mSurface) {
        Log::Error("HeadlessBackend: screenshot before Init");
        return false;
    }
    RenderNow();
    // SDL may still hold queued draw commands; flushing puts them into the surface before it is
    // saved.
    SDL_RenderFlush(mRenderer);
    if (IMG_SavePNG(mSurface, path.c_str()) != 0) {
        Log::Error("HeadlessBackend: cannot write screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
