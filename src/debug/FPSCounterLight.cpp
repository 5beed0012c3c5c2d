#include "debug/FPSCounterLight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/routines/WaitRealtime.h"
#include "engine/time/Time.h"

namespace brenlow::debug {

FPSCounterLight* FPSCounterLight::instance = nullptr;

int FPSCounterLight::SessionFPS() {
    const FPSCounterLight* counter = instance;
    if (!counter || counter->sessionFpsSumCnt == 0) return 0;
    return counter->sessionFpsSum / counter->sessionFpsSumCnt;
}

void FPSCounterLight::Awake() { instance = this; }

void FPSCounterLight::Start() { mRoutine = StartRoutine(Measure()); }

void FPSCounterLight::OnDestroy() {
    StopRoutine(mRoutine);
    if (instance == this) instance = nullptr;
}

void FPSCounterLight::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        sessionFpsSum = 0;
        sessionFpsSumCnt = 0;
        return;
    }
    engine::Log::Info("[Session FPS] " + std::to_string(SessionFPS()));
}

void FPSCounterLight::AddMeasurement(double framesPerSecond) {
    fpscount = static_cast<float>(framesPerSecond);
    // Halves go to the even neighbour. No screen shows more than kMaxRate frames a second: a larger
    // figure is a measuring fault and counts as kMaxRate, so the sums below cannot overflow.
    const double nearest = std::nearbyint(framesPerSecond);
    const int value = nearest >= 0 ? static_cast<int>(std::min(nearest, static_cast<double>(kMaxRate))) : 0;
    if (needCountAverage && fpsSumCnt < kMaxAverageCount) {
        fpsSum += value;
        ++fpsSumCnt;
    }
    if (sessionFpsSum <= kMaxSessionSum) {
        sessionFpsSum += value;
        ++sessionFpsSumCnt;
    }
}

engine::Routine FPSCounterLight::Measure() {
    // A period below one frame would measure single frames; it is never below a millisecond.
    const double period = frequency > 0.001f ? frequency : 0.001;
    while (true) {
        const std::int64_t frames = engine::Time::FrameCount();
        const double since = engine::Time::RealtimeSinceStartup();
        co_await engine::WaitRealtime(period);
        const double elapsed = engine::Time::RealtimeSinceStartup() - since;
        if (elapsed > 0) AddMeasurement(static_cast<double>(engine::Time::FrameCount() - frames) / elapsed);
    }
}

}  // namespace brenlow::debug
