/*
 * Assembles the audio objects in two passes: first each is created inactive and given its
 * controller, source and clips, then all three are woken together. The order matters because the
 * waking code reads those fields. The controllers are returned as plain pointers, while the
 * objects belong to the scene under `parent`.
 */
#include "ui/GameAudio.h"

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "ui/FxSoundsController.h"
#include "ui/MusicController.h"
#include "ui/SoundsController.h"

namespace brenlow::ui {

namespace {

// The file name is taken relative to the sounds folder, so "click.wav" loads from
// assets/sounds/click.wav under the data path.
std::shared_ptr<engine::AudioClip> Clip(const char* file) {
    return engine::AudioClip::Load(engine::Application::DataPath() + "/assets/sounds/" + file);
}

// Built asleep and woken once its fields are set, also when `parent` is awake already.
engine::GameObject* Asleep(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
}

engine::AudioSource* Source(engine::GameObject* go, bool loop, bool playOnAwake) {
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetLoop(loop);
    source->SetPlayOnAwake(playOnAwake);
    return source;
}

}  // namespace

GameAudio::Parts GameAudio::Build(engine::Transform* parent) {
    Parts parts;

    // The controller comes first on its object, so the source starts already muted when music is off.
    engine::GameObject* musicGo = Asleep("MusicController", parent);
    parts.music = musicGo->AddComponent<MusicController>();
    engine::AudioSource* music = Source(musicGo, true, true);
    // Set while the object sleeps, so the source, which plays on awake, already has its clip when
    // it wakes.
    music->SetClip(Clip("music_loop.ogg"));
    parts.music->musicSource = music;

    engine::GameObject* soundsGo = Asleep("SoundsController", parent);
    parts.sounds = soundsGo->AddComponent<SoundsController>();
    parts.sounds->aSource = Source(soundsGo, false, false);
    parts.sounds->clickSound = Clip("click.wav");
    parts.sounds->winSound = Clip("win.wav");
    parts.sounds->wrongSound = Clip("wrong.wav");
    parts.sounds->popSound = Clip("pop.wav");
    parts.sounds->whooshSound = Clip("whoosh.wav");

    engine::GameObject* fxGo = Asleep("FxSoundsController", parent);
    parts.fx = fxGo->AddComponent<FxSoundsController>();
    // Looped but silent on waking: FxSoundsController::PlaySound gives it a clip and starts it.
    parts.fx->aSource = Source(fxGo, true, false);
    parts.fx->noiseSound = Clip("eraser_loop.wav");

    // Woken only now: FxSoundsController::Awake applies the mute through aSource, and on an
    // earlier wake it would find no source and leave the mute unset.
    musicGo->SetActive(true);
    soundsGo->SetActive(true);
    fxGo->SetActive(true);
    return parts;
}

}  // namespace brenlow::ui
