#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace brenlow::game {

/// A noise that follows movement: every EraseDelta call restarts a short fade that climbs by 0.02 a
/// fixed step up to 0.2 and then dies away in three steps, so a steady stream of calls keeps the
/// noise up and it fades shortly after the calls stop.
class EraseSoundPlayer : public engine::Behaviour {
public:
    /// The effects source the noise plays on.
    engine::Ref<engine::AudioSource> fxSource;
    /// The noise clip (looped while it plays).
    std::shared_ptr<engine::AudioClip> noiseClip;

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
