#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace brenlow::ui {

/// The short interface sounds on one source: a new sound cuts off the one playing. The source is
/// muted while sounds are off, and nothing new starts then.
class SoundsController : public engine::Behaviour {
public:
    /// The sounds it plays; the numbers are fixed.
    enum class SoundTypes { Click = 0, Win = 1, Wrong = 2, Pop = 3, Whoosh = 4 };

    /// The live instance, or null.
    static SoundsController* instance() { return s_instance.Get(); }

    /// The source every sound plays on.
    engine::Ref<engine::AudioSource> aSource;
    /// Button press.
    std::shared_ptr<engine::AudioClip> clickSound;
    /// A solved level.
    std::shared_ptr<engine::AudioClip> winSound;
    /// A wrong stroke.
    std::shared_ptr<engine::AudioClip> wrongSound;
    /// A small check mark or hint marker appears.
    std::shared_ptr<engine::AudioClip> popSound;
    /// A panel slides in.
    std::shared_ptr<engine::AudioClip> whooshSound;

    /// Plays `needType` on the live instance (nothing without one, or while sounds are off).
    static void PlaySound(SoundTypes needType);
    /// The clip set for `type`, or null.
    std::shared_ptr<engine::AudioClip> ClipFor(SoundTypes type) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void play(SoundTypes type);
    void applySettings();

    static inline engine::Ref<SoundsController> s_instance;
    engine::EventConnection mSettingsChanged;
};

}  // namespace brenlow::ui
