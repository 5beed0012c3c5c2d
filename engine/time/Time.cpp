/*
 * Advances the static frame clock once per frame, summing scaled and unscaled time side by side,
 * and puts it back to its start-up values.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(double unscaledSeconds) {
    // Negative steps count as zero, so the totals don't run backwards.
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    sUnscaledDeltaTime = static_cast<float>(unscaledSeconds);
    sDeltaTime = static_cast<float>(unscaledSeconds * sTimeScale);
    sUnscaledTime += unscaledSeconds;
    sTime += unscaledSeconds * sTimeScale;
    sRealtime += unscaledSeconds;
    ++sFrameCount;
}

void Time::Reset() {
    sDeltaTime = sUnscaledDeltaTime = 0;
    sTime = sUnscaledTime = sRealtime = 0;
    sFrameCount = 0;
    sTimeScale = 1;
    sFixedTime = 0;
}

}  // namespace engine
