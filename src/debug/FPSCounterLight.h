#pragma once

#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace brenlow::debug {

/// The frame-rate counter: measures the frame rate over every `frequency` seconds of real time and
/// keeps the sum of the measurements since the application last gained focus, whose average goes
/// with every session report.
class FPSCounterLight : public engine::Behaviour {
public:
    /// The live counter, or null.
    static FPSCounterLight* instance;

    /// Seconds of real time per measurement.
    float frequency = 0.5f;
    /// Also keep the bounded average of the first measurements (at most 500).
    bool needCountAverage = false;

    /// The average of the measurements since the application last gained focus (whole frames per
    /// second, rounded down), or 0 before the first one or without a counter.
    static int SessionFPS();

    /// The last measured frame rate.
    float FpsCount() const { return fpscount; }
    /// The bounded average (whole frames per second, rounded down), or 0 without measurements.
    int AverageFPS() const { return fpsSumCnt > 0 ? fpsSum / fpsSumCnt : 0; }
    /// Measurements in the session sum.
    int SessionMeasurements() const { return sessionFpsSumCnt; }

    /// Adds one measured frame rate to the sums as a measurement cycle does (tests reach the limits with it).
    void AddMeasurement(double framesPerSecond);

    /// The largest the bounded average counts.
    static constexpr int kMaxAverageCount = 500;
    /// The largest frame rate a measurement counts with.
    static constexpr int kMaxRate = 10000;
    /// The session sum takes no measurement once it is above this (2^31 - 1 - 10001), so it never overflows.
    static constexpr int kMaxSessionSum = 2147473646;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    engine::Routine Measure();

    float fpscount = 0;
    int fpsSum = 0;
    int fpsSumCnt = 0;
    int sessionFpsSum = 0;
    int sessionFpsSumCnt = 0;
    engine::RoutineHandle mRoutine;
};

}  // namespace brenlow::debug
