#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/backends/sdl/RendererChoice.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlRenderer;

/// The desktop window: a resizable portrait window showing the game letterboxed at its aspect, the
/// mouse as the finger, focus and minimise delivered to the game, close as quit, F11 for fullscreen,
/// frames paced to the target frame rate (vsync where the display really waits; RendererChoice picks the
/// renderer, SDL's software one where OpenGL would rasterise on the CPU). The game runs every frame, but a
/// frame that changes nothing on the screen is neither drawn nor presented: the window then sleeps until
/// the next frame is due or an event arrives.
class SdlWindowBackend {
public:
    /// Options of the window.
    struct Options {
        /// Window size in screen coordinates.
        int width = 540;
        /// Window size in screen coordinates.
        int height = 960;
        /// The game's aspect (width:height) kept with letterboxing.
        int aspectWidth = 540;
        /// The game's aspect (width:height) kept with letterboxing.
        int aspectHeight = 960;
        /// Window title.
        std::string title = "Quarrow";
        /// Synchronise presentation with the display.
        bool vsync = true;
        /// Open hidden (tests).
        bool hidden = false;
        /// The renderer: Auto takes `QUARROW_RENDERER` and otherwise the machine's best (RendererChoice).
        RendererChoice::Request renderer = RendererChoice::Request::Auto;
    };

    SdlWindowBackend();
    ~SdlWindowBackend();
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    /// Opens the window and its renderer and installs the render pipeline. False with one error line
    /// (see LastError) when there is no display, so the launcher can fall back to headless.
    bool Init(const Options& options);
    /// Same with the default options.
    bool Init() { return Init(Options{}); }
    /// Closes the window (also done by the destructor).
    void Shutdown();
    /// Why the last Init failed.
    const std::string& LastError() const { return mError; }

    /// Handles every pending window event (input, focus, minimise, close, resize).
    void PumpEvents();
    /// One full frame: events, the frame loop on real elapsed time (drawing in its Render phase),
    /// presentation and pacing.
    void Step();
    /// Runs frames until the application is asked to quit; returns 0.
    int Run();
    /// Runs `frames` frames (tests and smoke runs); stops early on quit.
    void RunFrames(int frames);

    /// True while the window has keyboard focus.
    bool HasFocus() const { return mFocused; }
    /// True while minimised.
    bool IsMinimised() const { return mMinimised; }
    /// Switches between windowed and desktop fullscreen.
    void ToggleFullscreen();
    /// True in fullscreen.
    bool IsFullscreen() const { return mFullscreen; }
    /// Frames presented so far.
    std::int64_t FramesPresented() const { return mPresented; }
    /// Frames run so far (presented or not).
    std::int64_t FramesRun() const { return mRun; }
    /// The SDL window (tests).
    SDL_Window* Window() const { return mWindow; }
    /// True when the window draws with SDL's software renderer.
    bool IsSoftware() const { return mSoftware; }
    /// The shared drawing code.
    SdlRenderer* Drawer() const { return mDrawer.get(); }

private:
    // Creates the renderer RendererChoice picks and logs which one it is; false when none can be made.
    bool CreateRenderer(const Options& options);
    void HandleEvent(const SDL_Event& e);
    void UpdateViewport();
    void QueuePointer(int windowX, int windowY, bool down);
    // Sleeps out the rest of the frame; without a presented frame, an event ends the sleep early.
    void Pace(bool presented);

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mDrawer;
    Options mOptions;
    std::string mError;
    bool mFocused = false;
    bool mMinimised = false;
    bool mFullscreen = false;
    bool mPointerDown = false;
    bool mVsync = false;
    bool mSoftware = false;
    bool mCursorShown = true;  // what SDL was last told about the system pointer
    int mViewX = 0, mViewY = 0, mViewW = 0, mViewH = 0;
    std::uint64_t mLastTicks = 0;
    std::uint64_t mFrameStart = 0;
    std::int64_t mPresented = 0;
    std::int64_t mRun = 0;
    bool mNeedsShow = false;  // the window lost its picture (uncovered, resized): present it again
};

}  // namespace engine
