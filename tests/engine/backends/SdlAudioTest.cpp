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
