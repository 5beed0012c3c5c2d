#pragma once

#include <cstdint>

namespace engine {

/// Frame time as the frame loop sees it. Values change only between frames.
class Time {
public:
    /// Scaled seconds the current frame covers.
    static float DeltaTime() { return sDeltaTime; }
    /// Unscaled seconds the current frame covers.
    static float UnscaledDeltaTime() { return sUnscaledDeltaTime; }
    /// Scaled seconds since start-up, at the start of this frame.
    static double TimeSinceStart() { return sTime; }
    /// Unscaled seconds since start-up, at the start of this frame.
    static double UnscaledTime() { return sUnscaledTime; }
    /// Real seconds since start-up; in the headless backend the simulated real time.
    static double RealtimeSinceStartup() { return sRealtime; }
    /// Frames run so far (the first frame is frame 1).
    static std::int64_t FrameCount() { return sFrameCount; }
    /// Multiplier from unscaled to scaled time (1 by default; 0 pauses scaled time).
    static float TimeScale() { return sTimeScale; }
    /// Sets the time scale (negative values are treated as 0).
    static void SetTimeScale(float scale) { sTimeScale = scale < 0 ? 0 : scale; }
    /// Length of one fixed step in scaled seconds (0.02).
    static float FixedDeltaTime() { return sFixedDeltaTime; }
    /// Scaled time at the start of the current fixed step.
    static double FixedTime() { return sFixedTime; }

    /// Advances the frame clock by one frame of unscaled seconds (called by the frame loop only).
    static void BeginFrame(double unscaledSeconds);
    /// Moves fixed time by one step (called by the frame loop only).
    static void AdvanceFixedStep() { sFixedTime += sFixedDeltaTime; }
    /// Back to the state at start-up (tests).
    static void Reset();

private:
    static inline float sDeltaTime = 0;
    static inline float sUnscaledDeltaTime = 0;
    static inline double sTime = 0;
    static inline double sUnscaledTime = 0;
    static inline double sRealtime = 0;
    static inline std::int64_t sFrameCount = 0;
    static inline float sTimeScale = 1;
    static inline float sFixedDeltaTime = 0.02f;
    static inline double sFixedTime = 0;
};

}  // namespace engine
