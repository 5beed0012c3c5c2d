#pragma once

#include <cstdint>

#include "engine/core/FramePhase.h"

namespace engine {

/// Runs one frame in the fixed order of FramePhase; modules register hooks once at start-up.
class FrameLoop {
public:
    /// A hook: a plain function with a context pointer (no allocation when called).
    using Hook = void (*)(void* context);

    /// Runs one frame covering `unscaledSeconds` of time.
    static void RunFrame(double unscaledSeconds);
    /// Runs `frames` frames of 1/60 s each.
    static void RunFrames(std::int64_t frames);
    /// Runs frames of 1/60 s until at least `seconds` of unscaled time have passed.
    static void RunSeconds(double seconds);

    /// Adds a hook to a phase; adding the same hook and context twice keeps one.
    static void AddHook(FramePhase phase, Hook hook, void* context = nullptr);
    /// Removes a hook; unknown hooks are ignored.
    static void RemoveHook(FramePhase phase, Hook hook, void* context = nullptr);
    /// Forgets the part of a fixed step carried over to the next frame (hooks stay).
    static void Reset();
    /// True while a frame is running.
    static bool InFrame();
    /// The phase now running (Count when outside a frame or in a behaviour pass).
    static FramePhase CurrentPhase();
};

}  // namespace engine
