#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

std::string Asset(const std::string& name) { return std::string(QUARROW_SOURCE_DIR) + "/assets/sounds/" + name; }

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver mixes without hardware; an explicit choice from the environment is kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Log::SetConsoleEnabled(false);
        const bool opened = device.Open();
        Log::SetConsoleEnabled(true);
        if (!opened) GTEST_SKIP() << "no audio device can be opened here (SDL: " << SDL_GetError() << ")";
        AudioDevice::SetCurrent(&device);
    }
    void TearDown() override {
        SceneManager::Reset();
        AudioDevice::SetCurrent(nullptr);
        device.Close();
    }
    SdlAudioDevice device;
};

}  // namespace

TEST_F(SdlAudioTest, PlaysWavAndOggClipsOnTheirOwnChannels) {
    auto click = AudioClip::Load(Asset("click.wav"));
    auto music = AudioClip::Load(Asset("music_loop.ogg"));
    ASSERT_TRUE(click && music);
    const AudioDevice::Voice a = device.Play(music, 0.5f, false, true);
    const AudioDevice::Voice b = device.Play(click, 1.0f, true, false);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device.IsPlaying(a));
    EXPECT_TRUE(device.IsPlaying(b));  // muted still plays
    EXPECT_EQ(device.CachedClipCount(), 2);

    device.SetPaused(a, true);
    EXPECT_FALSE(device.IsPlaying(a));
    EXPECT_TRUE(device.IsPaused(a));
    device.SetPaused(a, false);
    EXPECT_TRUE(device.IsPlaying(a));
    device.Stop(a);
    EXPECT_FALSE(device.IsPlaying(a));
    device.SetVolume(a, 0.1f);  // a stopped voice is left alone

    // The short click ends by itself on the mixer's clock.
    const Uint64 deadline = SDL_GetTicks64() + 2000;
    while (device.IsPlaying(b) && SDL_GetTicks64() < deadline) SDL_Delay(10);
    EXPECT_FALSE(device.IsPlaying(b));

    // Playing the same clip again reuses the decoded chunk.
    EXPECT_NE(device.Play(click, 1.0f, false, false), 0u);
    EXPECT_EQ(device.CachedClipCount(), 2);
}

TEST_F(SdlAudioTest, AnAudioSourcePlaysThroughTheMixer) {
    GameObject* go = GameObject::Create("speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load(Asset("eraser_loop.wav")));
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(true);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());

    Log::SetConsoleEnabled(false);
    auto broken = AudioClip::FromBytes("broken", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(device.Play(broken, 1, false, false), 0u);  // cannot be decoded: no voice, one error line
    Log::SetConsoleEnabled(true);
}

// The music is streamed: starting it decodes nothing up front; one stream plays at a time, beside the
// short sounds on their channels, and it pauses, mutes, stops and leaves its loop like any voice.
TEST_F(SdlAudioTest, LongClipsPlayAsTheOneStream) {
    auto music = AudioClip::Load(Asset("music_loop.ogg"));
    auto click = AudioClip::Load(Asset("click.wav"));
    ASSERT_TRUE(music && click);
    ASSERT_GE(music->Length(), SdlAudioDevice::kStreamSeconds);
    const AudioDevice::Voice first = device.Play(music, 0.5f, false, true);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(device.StreamVoice(), first);
    const AudioDevice::Voice sound = device.Play(click, 1.0f, false, false);
    EXPECT_NE(device.StreamVoice(), sound) << "a short clip plays on a channel";
    EXPECT_TRUE(device.IsPlaying(first));
    EXPECT_TRUE(device.IsPlaying(sound));

    const AudioDevice::Voice second = device.Play(music, 0.5f, true, true);
    EXPECT_EQ(device.StreamVoice(), second);
    EXPECT_FALSE(device.IsPlaying(first)) << "the new stream replaces the old";
    EXPECT_TRUE(device.IsPlaying(second)) << "muted, it still plays";
    EXPECT_EQ(device.CachedClipCount(), 2) << "the stream is opened once";
    device.Stop(first);  // an old voice's stop leaves the new stream alone
    EXPECT_TRUE(device.IsPlaying(second));

    device.SetPaused(second, true);
    EXPECT_TRUE(device.IsPaused(second));
    EXPECT_FALSE(device.IsPlaying(second));
    device.SetPaused(second, false);
    EXPECT_TRUE(device.IsPlaying(second));
    device.SetLoop(second, false);
    EXPECT_TRUE(device.IsPlaying(second)) << "leaving the loop lets the current pass play on";
    device.Stop(second);
    EXPECT_FALSE(device.IsPlaying(second));
    EXPECT_EQ(device.StreamVoice(), 0u);
}
