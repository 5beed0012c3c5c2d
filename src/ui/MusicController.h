#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class AudioSource;
}

namespace brenlow::ui {

/// The background music: its source plays on (looped, as set on the source) and is muted while music
/// is off and while an ad shows, so the music resumes where it is.
class MusicController : public engine::Behaviour {
public:
    /// The live instance, or null.
    static MusicController* Instance() { return s_instance.Get(); }

    /// The source of the music (clip and looping set on it).
    engine::Ref<engine::AudioSource> musicSource;

    /// True while an ad mutes the music.
    bool AdShowing() const { return mAdShowing; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applySettings();
    void onAdStarted();
    void onAdFinished();

    static inline engine::Ref<MusicController> s_instance;
    bool mAdShowing = false;
    engine::EventConnection mSettingsChanged;
    engine::EventConnection mAdStarted;
    engine::EventConnection mAdFinished;
};

}  // namespace brenlow::ui
