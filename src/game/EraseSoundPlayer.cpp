#include "game/EraseSoundPlayer.h"

#include <algorithm>

#include "engine/routines/WaitFixedStep.h"
#include "ui/FxSoundsController.h"

namespace brenlow::game {

namespace {

constexpr int kFadeInSteps = 10;
constexpr float kFadeInStep = 0.02f;
constexpr float kMaxVolume = 0.2f;
constexpr int kFadeOutSteps = 3;

}  // namespace

void EraseSoundPlayer::playNoise(float volume) {
    ui::FxSoundsController::PlaySound(ui::FxSoundsController::SoundTypes::Noise, volume);
}

void EraseSoundPlayer::StartErase() {
    mStarted = true;
    playNoise(0);
}

void EraseSoundPlayer::EndErase() { mStarted = false; }

void EraseSoundPlayer::EraseDelta(float /*delta*/) {
    StopRoutine(mWaitRoutine);
    mWaitRoutine = StartRoutine(fadeRoutine());
}

engine::Routine EraseSoundPlayer::fadeRoutine() {
    // The climb starts from what a broken-off fade left, so the volume never jumps.
    for (int i = 0; i < kFadeInSteps; ++i) {
        mLastVolume = std::min(mLastVolume + kFadeInStep, kMaxVolume);
        playNoise(mLastVolume);
        co_await engine::WaitFixedStep();
    }
    const float part = mLastVolume / kFadeOutSteps;
    for (int i = 0; i < kFadeOutSteps; ++i) {
        mLastVolume = std::max(mLastVolume - part, 0.0f);
        playNoise(mLastVolume);
        co_await engine::WaitFixedStep();
    }
    mLastVolume = 0;
    playNoise(0);
}

}  // namespace brenlow::game
