/*
 * Decides whether the music source is muted from two inputs, the music setting and whether an ad
 * is showing. The ad handlers only flip mAdShowing and leave the decision to applySettings.
 */
#include "ui/MusicController.h"

#include "ads/AdsManager.h"
#include "engine/audio/AudioSource.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::ui {

using game::GlobalGameData;

void MusicController::Awake() {
    s_instance = this;
    // All three subscriptions end with the controller: an ad after it is gone touches nothing.
    mSettingsChanged = GlobalGameData::OnSettingsChangedEvent.Connect(this, &MusicController::applySettings);
    mAdStarted = ads::AdsManager::OnAdStartedEvent.Connect(this, &MusicController::onAdStarted);
    mAdFinished = ads::AdsManager::OnAdFinishedEvent.Connect(this, &MusicController::onAdFinished);
    applySettings();
}

void MusicController::OnDestroy() {
    if (s_instance.Get() == this) s_instance = nullptr;
}

void MusicController::applySettings() {
    // Both inputs are read anew each time, so switching music on during an ad stays silent until
    // the ad finishes, and an ad's end does not unmute music that is switched off.
    if (engine::AudioSource* source = musicSource.Get()) source->SetMute(mAdShowing || !GlobalGameData::MusicEnabled());
}

void MusicController::onAdStarted() {
    mAdShowing = true;
    applySettings();
}

void MusicController::onAdFinished() {
    mAdShowing = false;
    applySettings();
}

}  // namespace brenlow::ui
