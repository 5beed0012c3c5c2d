/*
 * Simulates playback by arithmetic on the unscaled clock: a voice holds the time its clip started,
 * and its position is worked out when asked, so nothing has to be updated per frame. Play adds a
 * voice to the map, the setters look it up, change it and append an event, and the queries only
 * read. A voice that has ended stays in the map until the next Play or its own Stop removes it, so
 * lookups have to test for that.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

double Now() { return Time::UnscaledTime(); }

}  // namespace

// Also returns voices that have ended, so the const queries test Ended themselves.
const RecordingAudioDevice::VoiceState* RecordingAudioDevice::Find(Voice voice) const {
    auto it = mVoices.find(voice);
    return it == mVoices.end() ? nullptr : &it->second;
}

// Treats an ended voice as unknown, so the setters neither change it nor record anything for it.
RecordingAudioDevice::VoiceState* RecordingAudioDevice::Find(Voice voice) {
    auto it = mVoices.find(voice);
    if (it == mVoices.end() || Ended(it->second)) return nullptr;
    return &it->second;
}

// While paused the position is frozen at pausedAt, so a paused voice cannot run past its end.
double RecordingAudioDevice::Elapsed(const VoiceState& v) const { return (v.paused ? v.pausedAt : Now()) - v.startTime; }

bool RecordingAudioDevice::Ended(const VoiceState& v) const {
    return !v.loop && v.clip->HasLength() && Elapsed(v) >= v.clip->Length();
}

void RecordingAudioDevice::Record(AudioEvent::Kind kind, Voice voice, const VoiceState& v) {
    mEvents.push_back({kind, Time::FrameCount(), voice, v.clip->Name(), v.volume, v.mute, v.loop});
}

void RecordingAudioDevice::Prune() { std::erase_if(mVoices, [this](const auto& e) { return Ended(e.second); }); }

AudioDevice::Voice RecordingAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop) {
    if (!clip) {
        Log::Error("[RecordingAudioDevice] play without a clip");
        return 0;
    }
    Prune();
    // Ids count up from 1, so 0 stays free to mean no voice and the map's key order is the order
    // of starting.
    const Voice id = mNextVoice++;
    VoiceState v;
    v.clip = clip;
    v.volume = volume;
    v.mute = mute;
    v.loop = loop;
    v.startTime = Now();
    // Has to come before the move below, which takes the clip pointer out of v.
    Record(AudioEvent::Kind::Play, id, v);
    NoteStarted(*clip);
    mVoices.emplace(id, std::move(v));
    return id;
}

void RecordingAudioDevice::Stop(Voice voice) {
    // Searches the map directly because Find hides ended voices, which must be erased here too.
    auto it = mVoices.find(voice);
    if (it == mVoices.end()) return;
    // A voice that already ended by itself is forgotten without a stop record.
    if (!Ended(it->second)) Record(AudioEvent::Kind::Stop, voice, it->second);
    mVoices.erase(it);
}

void RecordingAudioDevice::SetPaused(Voice voice, bool paused) {
    VoiceState* v = Find(voice);
    if (!v || v->paused == paused) return;
    if (paused) {
        v->pausedAt = Now();
    } else {
        // Shifts the start by the length of the pause: started at 10, paused at 12, resumed at 15
        // gives a start of 13, so the position is still 2.
        v->startTime += Now() - v->pausedAt;
    }
    v->paused = paused;
    Record(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, voice, *v);
}

void RecordingAudioDevice::SetVolume(Voice voice, float volume) {
    VoiceState* v = Find(voice);
    if (!v || v->volume == volume) return;
    v->volume = volume;
    Record(AudioEvent::Kind::Volume, voice, *v);
}

void RecordingAudioDevice::SetMute(Voice voice, bool mute) {
    VoiceState* v = Find(voice);
    if (!v || v->mute == mute) return;
    v->mute = mute;
    Record(AudioEvent::Kind::Mute, voice, *v);
}

void RecordingAudioDevice::SetLoop(Voice voice, bool loop) {
    VoiceState* v = Find(voice);
    if (!v || v->loop == loop) return;
    if (!loop && v->clip->HasLength() && v->clip->Length() > 0) {
        // Leaving a loop: the current pass plays out from where it is.
        const double elapsed = Elapsed(*v);
        // With a length of 4 and 10 elapsed, the start moves on by 8 and the position becomes 2.
        // Unshifted, 10 would count as past the end and the voice would stop at once.
        v->startTime += elapsed - std::fmod(elapsed, v->clip->Length());
    }
    v->loop = loop;
    Record(AudioEvent::Kind::Loop, voice, *v);
}

bool RecordingAudioDevice::IsPlaying(Voice voice) const {
    const VoiceState* v = Find(voice);
    return v && !v->paused && !Ended(*v);
}

bool RecordingAudioDevice::IsPaused(Voice voice) const {
    const VoiceState* v = Find(voice);
    return v && v->paused && !Ended(*v);
}

double RecordingAudioDevice::PlaybackTime(Voice voice) const {
    const VoiceState* v = Find(voice);
    if (!v || Ended(*v)) return 0;
    const double elapsed = Elapsed(*v);
    // The remainder wraps a looping voice into its current pass; the length test avoids a division
    // by zero.
    if (v->clip->HasLength() && v->clip->Length() > 0) return std::fmod(elapsed, v->clip->Length());
    return elapsed;
}

int RecordingAudioDevice::Count(AudioEvent::Kind kind, const std::string& clip) const {
    int n = 0;
    for (const AudioEvent& e : mEvents) {
        if (e.kind == kind && (clip.empty() || e.clip == clip)) ++n;
    }
    return n;
}

std::vector<std::string> RecordingAudioDevice::PlayingClips() const {
    std::vector<std::string> out;
    for (const auto& [id, v] : mVoices) {
        if (!v.paused && !Ended(v)) out.push_back(v.clip->Name());
    }
    return out;
}

}  // namespace engine
