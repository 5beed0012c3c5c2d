/*
 * Plays clips through SDL_mixer and keeps its own account of what each voice is doing. Play sends
 * a long clip to the single music stream and a short one to a free mixer channel, then hands out a
 * voice id that the other calls look up through Owned. A voice counts only while mChannelOwner or
 * mStreamVoice still names it, so ids of finished and replaced voices become harmless no-ops.
 * Positions come from SDL's millisecond clock, not from the mixer, which is why pausing has to
 * shift the start time. Open must succeed before Play does anything.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(int frequency, int chunkSize) {
    if (mOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("[SdlAudioDevice] no audio: ") + SDL_GetError());
        return false;
    }
    // Missing OGG support is a warning and not a failure, since clips in other formats can still
    // play.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("[SdlAudioDevice] OGG decoding unavailable: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, chunkSize) != 0) {
        // Everything started so far is undone here, because Close returns early while mOpen is
        // false and would leave the subsystem running.
        Log::Error(std::string("[SdlAudioDevice] cannot open the audio output: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    mFrequency = freq;
    // The device may open with other settings than asked for, so the rate is taken from what it
    // reports. 44100 Hz, 2 channels and 16 bits give 44100 * 2 * 2 = 176400 bytes a second.
    mBytesPerSecond = freq * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    const int allocated = Mix_AllocateChannels(kInitialChannels);
    // One entry per mixer channel, holding the voice that last started there; 0 means none, which
    // is why voice ids begin at 1.
    mChannelOwner.assign(static_cast<std::size_t>(allocated), 0);
    mOpen = true;
    return true;
}

void SdlAudioDevice::Close() {
    if (!mOpen) return;
    // Playback is halted before the chunks and music are freed, as the mixer would otherwise read
    // released memory. mNextVoice is left alone, so an id from before Close cannot match a voice
    // started after a new Open.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, chunk] : mChunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    mChunks.clear();
    for (auto& [id, stream] : mStreams) {
        if (stream.music) Mix_FreeMusic(stream.music);
    }
    mStreams.clear();
    mStreamVoice = 0;
    mVoices.clear();
    mChannelOwner.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mOpen = false;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip) {
    auto it = mChunks.find(clip.Id());
    if (it != mChunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.Path().empty()) {
        chunk = Mix_LoadWAV(clip.Path().c_str());
    } else if (!clip.Bytes().empty()) {
        // The final 1 makes the mixer close the stream wrapper itself. The samples are decoded
        // into the chunk, so unlike a stream it does not need the clip's bytes afterwards.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.Bytes().data(), static_cast<int>(clip.Bytes().size())), 1);
    }
    // A clip that cannot be decoded is remembered as such, so it is reported once and not retried each play.
    if (!chunk) Log::Error("[SdlAudioDevice] cannot decode \"" + clip.Name() + "\": " + Mix_GetError());
    mChunks.emplace(clip.Id(), chunk);
    return chunk;
}

Mix_Music* SdlAudioDevice::StreamFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = mStreams.find(clip->Id());
    if (it != mStreams.end()) return it->second.music;
    Mix_Music* music = nullptr;
    if (!clip->Path().empty()) {
        music = Mix_LoadMUS(clip->Path().c_str());
    } else if (!clip->Bytes().empty()) {
        music = Mix_LoadMUS_RW(SDL_RWFromConstMem(clip->Bytes().data(), static_cast<int>(clip->Bytes().size())), 1);
    }
    // As with chunks, a clip that cannot be opened is reported once.
    if (!music) Log::Error("[SdlAudioDevice] cannot open \"" + clip->Name() + "\" for streaming: " + Mix_GetError());
    mStreams.emplace(clip->Id(), Stream{music, clip});
    return music;
}

AudioDevice::Voice SdlAudioDevice::PlayStream(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop) {
    // The new music is opened before the old voice is touched, so a clip that cannot be opened
    // leaves the current stream playing.
    Mix_Music* music = StreamFor(clip);
    if (!music) return 0;
    if (mStreamVoice) mVoices.erase(mStreamVoice);
    mStreamVoice = 0;
    Mix_HaltMusic();
    VoiceState v;
    v.stream = true;
    v.clip = clip->Id();
    v.length = clip->Length();
    v.volume = volume;
    v.mute = mute;
    v.loop = loop;
    ApplyVolume(v);
    if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
        Log::Error("[SdlAudioDevice] cannot play \"" + clip->Name() + "\": " + Mix_GetError());
        return 0;
    }
    NoteStarted(*clip);
    v.startTicks = SDL_GetTicks64();
    const Voice id = mNextVoice++;
    mStreamVoice = id;
    mVoices.emplace(id, v);
    return id;
}

// Finds a channel that is not in use; a paused channel still counts as playing and is not taken.
// When all are busy the number doubles from 16 up to 256, and the first new channel, whose index
// is the old count, is returned. -1 means the limit is reached or nothing was added.
int SdlAudioDevice::FreeChannel() {
    for (std::size_t i = 0; i < mChannelOwner.size(); ++i) {
        if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    }
    const int count = static_cast<int>(mChannelOwner.size());
    if (count >= kMaxChannels) return -1;
    const int allocated = Mix_AllocateChannels(std::min(kMaxChannels, count * 2));
    mChannelOwner.resize(static_cast<std::size_t>(allocated), 0);
    return allocated > count ? count : -1;
}

// Guards the other methods against stale ids. A channel is reused once its sound ends, so the
// state found under an id is valid only if the channel, or the stream, still belongs to that same
// voice.
const SdlAudioDevice::VoiceState* SdlAudioDevice::Owned(Voice voice) const {
    auto it = mVoices.find(voice);
    if (it == mVoices.end()) return nullptr;
    if (it->second.stream) return voice == mStreamVoice ? &it->second : nullptr;
    const int ch = it->second.channel;
    if (ch < 0 || static_cast<std::size_t>(ch) >= mChannelOwner.size() || mChannelOwner[static_cast<std::size_t>(ch)] != voice) {
        return nullptr;
    }
    return &it->second;
}

void SdlAudioDevice::ApplyVolume(const VoiceState& v) const {
    const int volume = v.mute ? 0 : static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (v.stream) {
        Mix_VolumeMusic(volume);
    } else {
        Mix_Volume(v.channel, volume);
    }
}

bool SdlAudioDevice::Sounding(const VoiceState& v) const {
    return v.stream ? Mix_PlayingMusic() != 0 : Mix_Playing(v.channel) != 0;
}

double SdlAudioDevice::ElapsedSeconds(const VoiceState& v) const {
    // While paused the clock is read as the moment of pausing, so the position stands still.
    const std::uint64_t now = v.paused ? v.pausedTicks : SDL_GetTicks64();
    return static_cast<double>(now - v.startTicks) / 1000.0;
}

AudioDevice::Voice SdlAudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool mute, bool loop) {
    if (!mOpen || !clip) {
        Log::Error(!mOpen ? "[SdlAudioDevice] play while the output is closed" : "[SdlAudioDevice] play without a clip");
        return 0;
    }
    if (clip->HasLength() && clip->Length() >= kStreamSeconds) return PlayStream(clip, volume, mute, loop);
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) return 0;
    const int ch = FreeChannel();
    if (ch < 0) {
        Log::Error("[SdlAudioDevice] every mixer channel is busy; \"" + clip->Name() + "\" not played");
        return 0;
    }
    // The state of a finished voice stays in mVoices until its channel is taken again, and is
    // dropped here; otherwise the map would grow with each sound.
    const Voice previous = mChannelOwner[static_cast<std::size_t>(ch)];
    if (previous) mVoices.erase(previous);

    VoiceState v;
    v.channel = ch;
    // Without a length from the clip it is worked out from the decoded bytes: 352800 bytes at
    // 176400 a second are 2 seconds.
    v.length = clip->HasLength() ? clip->Length()
                                 : (mBytesPerSecond > 0 ? static_cast<double>(chunk->alen) / mBytesPerSecond : -1);
    v.volume = volume;
    v.mute = mute;
    v.loop = loop;
    // Volume first, so a muted voice never sounds for a moment.
    ApplyVolume(v);
    // Removes a time limit that SetLoop may have put on this channel for an earlier voice.
    Mix_ExpireChannel(ch, -1);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Error("[SdlAudioDevice] cannot play \"" + clip->Name() + "\": " + Mix_GetError());
        mChannelOwner[static_cast<std::size_t>(ch)] = 0;
        return 0;
    }
    NoteStarted(*clip);
    v.startTicks = SDL_GetTicks64();
    const Voice id = mNextVoice++;
    mChannelOwner[static_cast<std::size_t>(ch)] = id;
    mVoices.emplace(id, v);
    return id;
}

void SdlAudioDevice::Stop(Voice voice) {
    if (const VoiceState* v = Owned(voice)) {
        if (v->stream) {
            Mix_HaltMusic();
            mStreamVoice = 0;
        } else {
            Mix_HaltChannel(v->channel);
            mChannelOwner[static_cast<std::size_t>(v->channel)] = 0;
        }
    }
    // Also done for a voice that no longer owns its channel, so its leftover state goes without
    // touching the newer sound.
    mVoices.erase(voice);
}

void SdlAudioDevice::SetPaused(Voice voice, bool paused) {
    const VoiceState* owned = Owned(voice);
    if (!owned || owned->paused == paused || !Sounding(*owned)) return;
    VoiceState& v = mVoices[voice];
    if (paused) {
        if (v.stream) {
            Mix_PauseMusic();
        } else {
            Mix_Pause(v.channel);
        }
        v.pausedTicks = SDL_GetTicks64();
    } else {
        if (v.stream) {
            Mix_ResumeMusic();
        } else {
            Mix_Resume(v.channel);
        }
        // The pause is added to the start time. Started at 1000, paused at 4000 and resumed at
        // 9000, the start becomes 6000, so at 10000 the voice has played 4 seconds.
        v.startTicks += SDL_GetTicks64() - v.pausedTicks;
    }
    v.paused = paused;
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    if (!Owned(voice)) return;
    VoiceState& v = mVoices[voice];
    v.volume = volume;
    ApplyVolume(v);
}

void SdlAudioDevice::SetMute(Voice voice, bool mute) {
    if (!Owned(voice)) return;
    VoiceState& v = mVoices[voice];
    v.mute = mute;
    ApplyVolume(v);
}

void SdlAudioDevice::SetLoop(Voice voice, bool loop) {
    if (!Owned(voice)) return;
    VoiceState& v = mVoices[voice];
    if (v.loop == loop) return;
    if (v.stream && v.loop && !loop && Mix_PlayingMusic()) {
        // A running stream keeps its loop count too: it goes on once more from where it is, then ends.
        const double at = PlaybackTime(voice);
        auto s = mStreams.find(v.clip);
        if (s != mStreams.end() && s->second.music && Mix_PlayMusic(s->second.music, 0) == 0) {
            Mix_SetMusicPosition(at);
            if (v.paused) Mix_PauseMusic();
        }
    } else if (!v.stream && v.loop && !loop && v.length > 0 && Mix_Playing(v.channel)) {
        // The mixer cannot change a running loop count: end the channel where the current pass ends.
        const double remaining = v.length - std::fmod(ElapsedSeconds(v), v.length);
        // With a length of 3 s and 7.5 s elapsed, the pass is at 1.5 s and the channel ends in
        // 1500 ms. The minimum of 1 is there because a value of 0 or less would set no limit.
        Mix_ExpireChannel(v.channel, std::max(1, static_cast<int>(std::lround(remaining * 1000.0))));
    }
    v.loop = loop;
}

bool SdlAudioDevice::IsPlaying(Voice voice) const {
    const VoiceState* v = Owned(voice);
    if (!v || v->paused || !Sounding(*v)) return false;
    return v->stream ? Mix_PausedMusic() == 0 : Mix_Paused(v->channel) == 0;
}

bool SdlAudioDevice::IsPaused(Voice voice) const {
    const VoiceState* v = Owned(voice);
    return v && v->paused && Sounding(*v);
}

double SdlAudioDevice::PlaybackTime(Voice voice) const {
    const VoiceState* v = Owned(voice);
    if (!v || !Sounding(*v)) return 0;
    const double elapsed = ElapsedSeconds(*v);
    // A looping voice wraps to the position within its pass, so 7.5 s of a 3 s clip reads 1.5;
    // with an unknown length the total time is returned.
    return v->length > 0 ? std::fmod(elapsed, v->length) : elapsed;
}

}  // namespace engine
