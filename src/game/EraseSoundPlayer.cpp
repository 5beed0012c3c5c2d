#include "game/EraseSoundPlayer.h"

#include <algorithm>

#include "engine/ui/PointerEventData.h"
#include "ui/FxSoundsController.h"
#include "ui/PointerDownElement.h"

namespace brenlow::game {

namespace {

constexpr int kFadeInSteps = 10;
constexpr float kFadeInStep = 0.02f;
constexpr float kMaxVolume = 0.2f;
constexpr int kFadeOutSteps = 3;

}  // namespace

void EraseSoundPlayer::Start() {
    mDownConnection.Disconnect();
    mDragConnection.Disconnect();
    mUpConnection.Disconnect();
    if (ui::PointerDownElement* area = m_InputHandler.Get()) {
        mDownConnection = area->OnDownEvent.Connect(this, &EraseSoundPlayer::onDown);
        mDragConnection = area->OnDragEvent.Connect(this, &EraseSoundPlayer::onDrag);
        mUpConnection = area->OnUpEvent.Connect(this, &EraseSoundPlayer::onUp);
    }
}

void EraseSoundPlayer::onDown(const engine::PointerEventData& /*pointer*/) { StartErase(); }

void EraseSoundPlayer::onDrag(const engine::PointerEventData& pointer) {
    // Only a finger that moves makes the noise; one held still lets it die away.
    if (mStarted && (pointer.delta.x != 0 || pointer.delta.y != 0)) EraseDelta(pointer.delta.x + pointer.delta.y);
}

void EraseSoundPlayer::onUp(const engine::PointerEventData& /*pointer*/) { EndErase(); }

void EraseSoundPlayer::playNoise(float volume) {
    ui::FxSoundsController::PlaySound(ui::FxSoundsController::SoundTypes::Noise, volume);
}

void EraseSoundPlayer::StartErase() {
    mStarted = true;
    playNoise(0);
}

void EraseSoundPlayer::EndErase() { mStarted = false; }

void EraseSoundPlayer::EraseDelta(float /*delta*/) {
    // A new fade replaces the running one; its first step runs at once, as a routine's would.
    mStep = 0;
    step();
}

void EraseSoundPlayer::FixedUpdate() {
    if (mStep >= 0) step();
}

void EraseSoundPlayer::OnDisable() {
    if (mStep < 0) return;
    mStep = -1;
    mLastVolume = 0;
    playNoise(0);
}

void EraseSoundPlayer::step() {
    // The climb starts from what a broken-off fade left, so the volume never jumps.
    if (mStep < kFadeInSteps) {
        mLastVolume = std::min(mLastVolume + kFadeInStep, kMaxVolume);
        playNoise(mLastVolume);
    } else if (mStep < kFadeInSteps + kFadeOutSteps) {
        if (mStep == kFadeInSteps) mFadeOutPart = mLastVolume / kFadeOutSteps;
        mLastVolume = std::max(mLastVolume - mFadeOutPart, 0.0f);
        playNoise(mLastVolume);
    } else {
        mLastVolume = 0;
        playNoise(0);
        mStep = -1;
        return;
    }
    ++mStep;
}

}  // namespace brenlow::game
