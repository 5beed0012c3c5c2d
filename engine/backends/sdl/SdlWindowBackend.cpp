#include "engine/backends/sdl/SdlWindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/backends/sdl/RendererChoice.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// SDL keys → the engine's key codes (letters and digits are their ASCII codes in both).
int MapKey(SDL_Keycode k) {
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<int>(k);
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return static_cast<int>(KeyCode::Return);
        case SDLK_ESCAPE:
            return static_cast<int>(KeyCode::Escape);
        case SDLK_BACKSPACE:
            return static_cast<int>(KeyCode::Backspace);
        case SDLK_AC_BACK:
            return static_cast<int>(KeyCode::Back);
        case SDLK_SPACE:
            return static_cast<int>(KeyCode::Space);
        case SDLK_UP:
            return static_cast<int>(KeyCode::UpArrow);
        case SDLK_DOWN:
            return static_cast<int>(KeyCode::DownArrow);
        case SDLK_LEFT:
            return static_cast<int>(KeyCode::LeftArrow);
        case SDLK_RIGHT:
            return static_cast<int>(KeyCode::RightArrow);
        case SDLK_F11:
            return static_cast<int>(KeyCode::F11);
        default:
            return -1;
    }
}

// A presented frame that took at least this share of its time was held by the display's vsync.
constexpr double kPacedByDisplay = 0.75;

// The GL_RENDERER text of the current OpenGL context, for the accelerated renderers that draw with
// OpenGL; empty for the others or when it cannot be read.
std::string GlRendererText(const std::string& driver) {
    if (driver.rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "";
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

SdlWindowBackend::SdlWindowBackend() = default;

SdlWindowBackend::~SdlWindowBackend() { Shutdown(); }

bool SdlWindowBackend::Init(const Options& options) {
    Shutdown();
    mOptions = options;
    mError.clear();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mError = std::string("no display available (") + SDL_GetError() + ")";
        Log::Error("Window: " + mError);
        return false;
    }
    // Without a display SDL falls back to drivers that draw nowhere; unless one was asked for by
    // name (SDL_VIDEODRIVER), that means there is no screen to show the game on.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string driverName = driver ? driver : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driverName == "offscreen" || driverName == "dummy" || driverName == "evdev") && !(requested && *requested)) {
        mError = "no display available (only the " + driverName + " video driver)";
        Log::Error("Window: " + mError);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                               std::max(1, options.height), flags);
    if (!mWindow) {
        mError = std::string("cannot open a window (") + SDL_GetError() + ")";
        Log::Error("Window: " + mError);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(mWindow, 135, 240);
    if (!CreateRenderer(options)) {
        mError = std::string("cannot create a renderer (") + SDL_GetError() + ")";
        Log::Error("Window: " + mError);
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    mDrawer = std::make_unique<SdlRenderer>(mRenderer);
    // A window's back buffer is not kept between frames: the game's picture is, so only what changed
    // is drawn again.
    mDrawer->SetRetained(true);
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(mWindow), &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    UpdateViewport();
    mFocused = (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0;
    Input::Install();
    RenderPipeline::SetRenderer(mDrawer.get());
    RenderPipeline::SetRenderEveryFrame(true);
    RenderPipeline::Install();
    Application::SetOpenURLHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Error(std::string("Window: cannot open the address: ") + SDL_GetError());
    });
    mLastTicks = SDL_GetPerformanceCounter();
    return true;
}

bool SdlWindowBackend::CreateRenderer(const Options& options) {
    RendererChoice::Request request = options.renderer;
    if (request == RendererChoice::Request::Auto) {
        const char* asked = SDL_getenv(RendererChoice::kEnvironmentVariable);
        bool unknown = false;
        request = RendererChoice::ParseRequest(asked ? asked : "", &unknown);
        if (unknown) {
            Log::Warning(std::string("Window: ") + RendererChoice::kEnvironmentVariable +
                         " wants software, accelerated or auto; choosing by the machine");
        }
    }
    std::string driver, glRenderer;
    if (request != RendererChoice::Request::Software) {
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        SDL_RendererInfo info{};
        if (mRenderer && SDL_GetRendererInfo(mRenderer, &info) == 0 && info.name) {
            driver = info.name;
            glRenderer = GlRendererText(driver);
        }
    }
    mSoftware = RendererChoice::Pick(request, driver, glRenderer) == RendererChoice::Kind::Software;
    if (mSoftware) {
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        // The window's pixels go to the display as they are (shared memory on X11), not through a texture
        // of a hidden accelerated renderer, which SDL would otherwise put under the window's surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!mRenderer) return false;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(mRenderer, &info);
    // A window surface is handed over the moment it is presented, without waiting for the display.
    mVsync = !mSoftware && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(RendererChoice::Describe(request, mSoftware ? RendererChoice::Kind::Software : RendererChoice::Kind::Accelerated,
                                       driver, glRenderer));
    return true;
}

void SdlWindowBackend::Shutdown() {
    if (!mWindow) return;
    Application::SetOpenURLHandler({});
    if (RenderPipeline::GetRenderer() == mDrawer.get()) RenderPipeline::SetRenderer(nullptr);
    RenderPipeline::Uninstall();
    mDrawer.reset();
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
    SDL_DestroyWindow(mWindow);
    mWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::UpdateViewport() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    outW = std::max(1, outW);
    outH = std::max(1, outH);
    // The largest rectangle of the game's aspect that fits, centred; the rest stays black. The game
    // draws at the real pixel size of that rectangle, so pictures and text are sharp at any size.
    const double aspect = double(std::max(1, mOptions.aspectWidth)) / double(std::max(1, mOptions.aspectHeight));
    int w = outW, h = static_cast<int>(std::lround(outW / aspect));
    if (h > outH) {
        h = outH;
        w = static_cast<int>(std::lround(outH * aspect));
    }
    w = std::max(1, w);
    h = std::max(1, h);
    mViewX = (outW - w) / 2;
    mViewY = (outH - h) / 2;
    mViewW = w;
    mViewH = h;
    Screen::SetSize(w, h);
    mDrawer->SetViewport(SDL_Rect{mViewX, mViewY, mViewW, mViewH});
    RenderPipeline::Invalidate();
    mNeedsShow = true;
}

void SdlWindowBackend::QueuePointer(int windowX, int windowY, bool down) {
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(mWindow, &winW, &winH);
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    // Window coordinates → output pixels (high-DPI) → the game's screen: bottom-left origin, y up.
    const float px = float(windowX) * float(outW) / float(std::max(1, winW));
    const float py = float(windowY) * float(outH) / float(std::max(1, winH));
    const float x = px - float(mViewX);
    const float y = float(mViewH) - (py - float(mViewY));
    Input::QueuePointer({x, y}, down);
}

void SdlWindowBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(mWindow)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!mFocused) {
                        mFocused = true;
                        World::SendApplicationFocus(true);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (mFocused) {
                        mFocused = false;
                        World::SendApplicationFocus(false);
                    }
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!mMinimised) {
                        mMinimised = true;
                        World::SendApplicationPause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (mMinimised) {
                        mMinimised = false;
                        World::SendApplicationPause(false);
                    }
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    mNeedsShow = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mPointerDown = e.type == SDL_MOUSEBUTTONDOWN;
                QueuePointer(e.button.x, e.button.y, mPointerDown);
            }
            break;
        case SDL_MOUSEMOTION:
            QueuePointer(e.motion.x, e.motion.y, mPointerDown);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && !e.key.repeat && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            if (e.key.repeat) break;
            const int key = MapKey(e.key.keysym.sym);
            // Input delivers Escape as the back action as well.
            if (key >= 0) Input::QueueKey(key, down);
            break;
        }
        case SDL_TEXTINPUT:
            Input::QueueText(e.text.text);
            break;
        default:
            break;
    }
}

void SdlWindowBackend::PumpEvents() {
    if (!mWindow) return;
    // Every waiting event, also those queued behind the end-of-round mark SDL_WaitEventTimeout leaves
    // (SDL_PollEvent would stop at that mark and keep them for the next frame).
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) HandleEvent(e);
}

void SdlWindowBackend::ToggleFullscreen() {
    if (!mWindow) return;
    const bool want = !mFullscreen;
    if (SDL_SetWindowFullscreen(mWindow, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        mFullscreen = want;
    } else {
        Log::Warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
    }
    UpdateViewport();
}

void SdlWindowBackend::Pace(bool presented) {
    // Vsync paces a 60 Hz display already when a frame was presented and the presentation really waited
    // for the display; otherwise (or for lower targets) sleep out the frame. A presentation that comes back
    // at once although vsync was granted (no display to wait for: a virtual X server) would spin the loop.
    int target = Application::TargetFrameRate();
    if (target <= 0) target = 60;
    const double frame = 1.0 / target;
    const double freq = double(SDL_GetPerformanceFrequency());
    double elapsed = double(SDL_GetPerformanceCounter() - mFrameStart) / freq;
    if (presented && mVsync && target >= 60 && elapsed >= kPacedByDisplay * frame) return;
    while (elapsed < frame) {
        const double left = frame - elapsed;
        if (left > 0.002) {
            const int ms = static_cast<int>((left - 0.001) * 1000);
            if (presented) {
                SDL_Delay(static_cast<Uint32>(ms));
            } else if (SDL_WaitEventTimeout(nullptr, ms) == 1) {
                return;  // input (or any event) runs the next frame now
            }
        }
        elapsed = double(SDL_GetPerformanceCounter() - mFrameStart) / freq;
        if (left <= 0.002) break;
    }
}

void SdlWindowBackend::Step() {
    if (!mWindow) return;
    mFrameStart = SDL_GetPerformanceCounter();
    PumpEvents();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - mLastTicks) / double(SDL_GetPerformanceFrequency());
    mLastTicks = now;
    // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
    dt = std::clamp(dt, 0.0, 0.1);
    if (mMinimised) {
        // Nothing is visible: keep the game ticking slowly without drawing.
        RenderPipeline::SetRenderEveryFrame(false);
        FrameLoop::RunFrame(dt);
        RenderPipeline::SetRenderEveryFrame(true);
        SDL_Delay(50);
        return;
    }
    FrameLoop::RunFrame(dt);
    if (const bool cursor = Input::CursorVisible(); cursor != mCursorShown) {
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
        mCursorShown = cursor;
    }
    ++mRun;
    bool present = RenderPipeline::FrameDrawn();
    // The window's own picture went (uncovered, resized) although the game's did not change.
    if (!present && mNeedsShow) present = mDrawer->ShowRetained();
    if (present) {
        SDL_RenderPresent(mRenderer);
        ++mPresented;
        mNeedsShow = false;
    }
    Pace(present);
}

int SdlWindowBackend::Run() {
    while (mWindow && !Application::IsQuitRequested()) Step();
    return 0;
}

void SdlWindowBackend::RunFrames(int frames) {
    for (int i = 0; i < frames && mWindow && !Application::IsQuitRequested(); ++i) Step();
}

}  // namespace engine
