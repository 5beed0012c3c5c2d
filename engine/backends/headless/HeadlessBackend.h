#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;

/// Runs the game without a window: frames on simulated time as fast as the CPU allows, drawn (when
/// asked) by SDL's software renderer onto an offscreen surface with the same drawing code as the window.
/// While the network is busy (WebRequestManager::NetworkBusy) frames keep to real time instead.
class HeadlessBackend {
public:
    /// Options of a headless run.
    struct Options {
        /// Offscreen size in pixels.
        int width = 540;
        /// Offscreen size in pixels.
        int height = 960;
        /// Draw every frame (true) or only when a screenshot or RenderNow asks (false, fast autoplay).
        bool renderEveryFrame = false;
    };

    HeadlessBackend();
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    /// Creates the surface and renderer, sets engine::Screen and installs the render pipeline.
    /// False (with an error line) when SDL cannot provide them.
    bool Init(const Options& options);
    /// Same with the default options.
    bool Init() { return Init(Options{}); }
    /// Releases everything (also done by the destructor).
    void Shutdown();
    /// True after a successful Init.
    bool IsReady() const { return mRenderer != nullptr; }

    /// Runs `frames` frames of 1/60 s on simulated time (the wall clock moves along when simulated).
    void RunFrames(std::int64_t frames);
    /// Runs frames of 1/60 s until `seconds` have passed.
    void RunSeconds(double seconds);
    /// Runs one frame of `seconds`.
    void RunFrame(double seconds);

    /// Builds and draws the current state now.
    void RenderNow();
    /// Draws the current state and writes it to a PNG file; false (with an error line) on failure.
    bool Screenshot(const std::string& path);
    /// Switches drawing every frame on or off.
    void SetRenderEveryFrame(bool enabled);
    /// Changes the offscreen size (a new surface; caches start over).
    bool Resize(int width, int height);

    /// The offscreen surface (tests read pixels from it).
    SDL_Surface* Surface() const { return mSurface; }
    /// The shared drawing code.
    SdlRenderer* Drawer() const { return mDrawer.get(); }

private:
    bool CreateTarget(int width, int height);
    void DestroyTarget();
    // While the network is busy, waits until simulated time is no longer ahead of real time.
    void KeepToRealTime(double frameSeconds);

    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<SdlRenderer> mDrawer;
    bool mSdlStarted = false;
    // Real time and simulated seconds since the network became busy (mPacing).
    bool mPacing = false;
    std::chrono::steady_clock::time_point mPaceStart{};
    double mPacedSeconds = 0;
};

}  // namespace engine
