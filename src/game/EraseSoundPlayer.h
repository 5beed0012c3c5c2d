#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/RoutineHandle.h"

namespace brenlow::game {

/// A noise that follows movement, on the effects channel (FxSoundsController): every EraseDelta call
/// restarts a short fade that climbs by 0.02 a fixed step up to 0.2 and then dies away in three steps,
/// so a steady stream of calls keeps the noise up and it fades shortly after the calls stop.
class EraseSoundPlayer : public engine::Behaviour {
public:
    /// Marks the stroke as started and starts the noise silently.
    void StartErase();
    /// Marks the stroke as ended.
    void EndErase();
    /// Restarts the fade (the movement amount is not used).
    void EraseDelta(float delta);

    /// True between StartErase and EndErase.
    bool Started() const { return mStarted; }
    /// The noise volume now.
    float LastVolume() const { return mLastVolume; }
    /// True while a fade runs.
    bool Fading() const { return mWaitRoutine.IsRunning(); }

private:
    engine::Routine fadeRoutine();
    void playNoise(float volume);

    bool mStarted = false;
    float mLastVolume = 0;
    engine::RoutineHandle mWaitRoutine;
};

}  // namespace brenlow::game
