#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/IAdsProvider.h"
#include "ads/IAdsProviderFactory.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GlobalGameData.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/FxSoundsController.h"
#include "ui/GameAudio.h"
#include "ui/MusicController.h"
#include "ui/SoundsController.h"

namespace {

using brenlow::game::GlobalGameData;
using brenlow::ui::FxSoundsController;
using brenlow::ui::MusicController;
using brenlow::ui::SoundsController;
using Kind = engine::AudioEvent::Kind;

// An ad source whose ads are always there and end when the test says.
class HeldAdProvider : public engine::Behaviour, public brenlow::ads::IAdsProvider {
public:
    // The completion callback of the ad on screen, empty until ShowAd is called. Calling it ends
    // the ad.
    std::function<void(brenlow::ads::AdShowResTypes)> showing;
    // Completes inside the call, so initialisation never waits on this provider.
    void Init(std::function<void()> complete) override { complete(); }
    std::string GetNetworkName(brenlow::ads::AdTypes) override { return "test"; }
    std::string GetCreativeID(brenlow::ads::AdTypes) override { return "creative"; }
    void ShowDebug() override {}
    bool AdIsReady(brenlow::ads::PlacementId, brenlow::ads::AdTypes) override { return true; }
    // Only stores the callback. The ad therefore counts as showing for as long as the test needs,
    // with no timer to race against.
    void ShowAd(brenlow::ads::PlacementId, brenlow::ads::AdTypes,
                std::function<void(brenlow::ads::AdShowResTypes)> complete) override {
        showing = std::move(complete);
    }
    void ShowBanner() override {}
    void HideBanner() override {}
};

// The ads manager takes ownership of the factory and creates the provider itself, so the factory
// passes the pointer back to the test through made.
class HeldAdFactory : public brenlow::ads::IAdsProviderFactory {
public:
    // Points at a variable of the test, which must still exist when CreateAdsProvider runs.
    HeldAdProvider** made;
    explicit HeldAdFactory(HeldAdProvider** out) : made(out) {}
    // The provider is a component on a new object under parent, so it lives as long as that object
    // does.
    brenlow::ads::IAdsProvider* CreateAdsProvider(brenlow::ads::AdsProviderTypes, engine::Transform* parent) override {
        *made = engine::GameObject::Create("HeldAdProvider", parent)->AddComponent<HeldAdProvider>();
        return *made;
    }
};

// The game's audio as the main scene builds it, on a recording device, over a fresh game state.
class AudioControllersTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // Has to be current before Build, or the start of the music would not be recorded.
        engine::AudioDevice::SetCurrent(&device);
    }
    // Kept out of SetUp so that a test can first set the switches, start the ads or count
    // subscribers.
    brenlow::ui::GameAudio::Parts Build() { return brenlow::ui::GameAudio::Build(nullptr); }
    // Names of the clips started, in order. Stops and volume changes are left out.
    std::vector<std::string> Started() const {
        std::vector<std::string> out;
        for (const engine::AudioEvent& e : device.Events())
            if (e.kind == Kind::Play) out.push_back(e.clip);
        return out;
    }

    engine::RecordingAudioDevice device;
};

// A fresh install has sounds and music off: the music runs muted from the start, no sound starts,
// and the switches take effect on what plays.
TEST_F(AudioControllersTest, FreshInstallIsSilentAndTheSwitchesApplyAtOnce) {
    EXPECT_FALSE(GlobalGameData::SoundsEnabled());
    EXPECT_FALSE(GlobalGameData::MusicEnabled());
    EXPECT_TRUE(GlobalGameData::VibroEnabled());

    const auto parts = Build();
    engine::AudioSource* music = parts.music->musicSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(music->Mute());
    ASSERT_FALSE(device.Events().empty());
    EXPECT_EQ(device.Events().front().clip, "music_loop");
    EXPECT_TRUE(device.Events().front().mute) << "the music never sounds for a moment while off";

    SoundsController::PlaySound(SoundsController::SoundTypes::Win);
    FxSoundsController::PlaySound(FxSoundsController::SoundTypes::Noise, 0.1f);
    EXPECT_EQ(Started(), std::vector<std::string>{"music_loop"}) << "nothing starts while sounds are off";

    Play(3);
    // Taken directly before the switch with no time played in between, so a restart or a jump
    // would show up as a difference.
    const double before = music->PlaybackTime();
    GlobalGameData::SetMusicEnabled(true);
    EXPECT_FALSE(music->Mute());
    EXPECT_NEAR(music->PlaybackTime(), before, 1e-9) << "unmuting resumes where the music is";
    GlobalGameData::SetSoundsEnabled(true);
    SoundsController::PlaySound(SoundsController::SoundTypes::Win);
    // One win only: the request made while sounds were off was dropped, not kept for later.
    EXPECT_EQ(Started(), (std::vector<std::string>{"music_loop", "win"}));
    EXPECT_FALSE(parts.sounds->aSource->Mute());
    GlobalGameData::SetSoundsEnabled(false);
    EXPECT_TRUE(parts.sounds->aSource->Mute()) << "a sound playing when sounds go off goes quiet";
    EXPECT_FALSE(parts.music->musicSource->Mute()) << "the music has its own switch";
}

TEST_F(AudioControllersTest, ANewInterfaceSoundCutsOffTheOneThatPlays) {
    GlobalGameData::SetSoundsEnabled(true);
    const auto parts = Build();
    // Drops the music's start, leaving only interface sounds to look at.
    device.ClearEvents();
    using T = SoundsController::SoundTypes;
    const struct {
        T type;
        const char* clip;
    } cases[] = {{T::Click, "click"}, {T::Win, "win"}, {T::Wrong, "wrong"}, {T::Pop, "pop"}, {T::Whoosh, "whoosh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        ASSERT_NE(parts.sounds->ClipFor(c.type), nullptr);
        SoundsController::PlaySound(c.type);
        // The start must be the last event, so whatever the call does to the previous sound comes
        // before it.
        EXPECT_EQ(device.Events().back().kind, Kind::Play);
        EXPECT_EQ(device.Events().back().clip, c.clip);
        EXPECT_EQ(parts.sounds->aSource->Clip()->Name(), c.clip);
    }
    // The win sound is long: a click during it stops it first.
    SoundsController::PlaySound(T::Win);
    // Short enough that win is still playing when the click arrives; otherwise there would be
    // nothing to stop.
    Play(0.2);
    SoundsController::PlaySound(T::Click);
    const auto& e = device.Events();
    ASSERT_GE(e.size(), 2u);
    // The last two events in order: win stops, then click starts.
    EXPECT_EQ(e[e.size() - 2].kind, Kind::Stop);
    EXPECT_EQ(e[e.size() - 2].clip, "win");
    EXPECT_EQ(e.back().clip, "click");

    // A clip left out plays nothing and still stops the one before.
    parts.sounds->popSound = nullptr;
    SoundsController::PlaySound(T::Win);
    SoundsController::PlaySound(T::Pop);
    EXPECT_FALSE(parts.sounds->aSource->IsPlaying());
}

// Repeated calls with the noise already playing move only its volume; it never restarts.
TEST_F(AudioControllersTest, EffectChannelFadesOneLoopWithoutRestartingIt) {
    GlobalGameData::SetSoundsEnabled(true);
    const auto parts = Build();
    device.ClearEvents();
    using T = FxSoundsController::SoundTypes;
    // Neighbouring values all differ, so each call after the first is a real change of volume.
    for (const float v : {0.0f, 0.05f, 0.1f, 0.2f, 0.1f}) {
        FxSoundsController::PlaySound(T::Noise, v);
        EXPECT_FLOAT_EQ(parts.fx->aSource->Volume(), v);
        Play(0.1);
    }
    EXPECT_EQ(device.Count(Kind::Play, "eraser_loop"), 1);
    EXPECT_EQ(device.Count(Kind::Stop), 0);
    // Five calls give four changes: the first one starts the loop at its own volume.
    EXPECT_EQ(device.Count(Kind::Volume, "eraser_loop"), 4);
    EXPECT_TRUE(parts.fx->aSource->IsPlaying());
    EXPECT_TRUE(parts.fx->aSource->Loop());

    FxSoundsController::StopSound();
    EXPECT_FALSE(parts.fx->aSource->IsPlaying());
    // Stopping also takes the clip off the source, so no loop is left there to be adjusted and the
    // next request is a new start.
    EXPECT_EQ(parts.fx->aSource->Clip(), nullptr);
    FxSoundsController::PlaySound(T::Noise, 0.05f);
    EXPECT_EQ(device.Count(Kind::Play, "eraser_loop"), 2) << "after a stop the noise starts again";

    GlobalGameData::SetSoundsEnabled(false);
    EXPECT_TRUE(parts.fx->aSource->Mute());
    // Without this stop the next call would find the loop already on the source, and an unchanged
    // count would say nothing about new starts.
    FxSoundsController::StopSound();
    FxSoundsController::PlaySound(T::Noise, 0.1f);
    EXPECT_EQ(device.Count(Kind::Play, "eraser_loop"), 2) << "no new start while sounds are off";
}

// An ad mutes the music even when music is on; once it has ended the switch decides again.
TEST_F(AudioControllersTest, AnAdMutesTheMusicAndTheSwitchDecidesAfterIt) {
    HeldAdProvider* provider = nullptr;
    auto* ads = engine::GameObject::Create("AdsManager")->AddComponent<brenlow::ads::AdsManager>();
    // The factory has to be handed over before InitService, which is what leads to the provider
    // being created.
    ads->SetupDI(brenlow::ads::AdsProviderTypes::Fake, std::make_unique<HeldAdFactory>(&provider));
    auto started = ads->InitService(engine::CancellationToken::None);
    Play(0.1);
    ASSERT_NE(provider, nullptr);
    const auto parts = Build();
    engine::AudioSource* music = parts.music->musicSource.Get();
    // Both settings are needed: with music on the ad must mute it, and with music off the end of
    // the ad must not unmute it.
    for (const bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn);
        GlobalGameData::SetMusicEnabled(musicOn);
        EXPECT_EQ(music->Mute(), !musicOn);
        brenlow::ads::AdsManager::ShowAd(brenlow::ads::PlacementId::Hint, nullptr);
        Play(0.1);
        ASSERT_TRUE(provider->showing) << "the ad is on screen";
        EXPECT_TRUE(parts.music->AdShowing());
        EXPECT_TRUE(music->Mute());
        EXPECT_TRUE(music->IsPlaying()) << "muted, the music goes on where it is";
        provider->showing(brenlow::ads::AdShowResTypes::Watched);
        // Cleared so that the check in the next round can pass only if a new ad has really been
        // shown.
        provider->showing = nullptr;
        Play(0.1);
        EXPECT_FALSE(parts.music->AdShowing());
        // The same expectation as before the ad: the switch alone decides again.
        EXPECT_EQ(music->Mute(), !musicOn);
    }
}

// Each controller ends its subscriptions with itself: the settings event and both ad events.
TEST_F(AudioControllersTest, ControllersLetGoOfEveryEventWhenDestroyed) {
    // Counted before Build, so the checks compare differences and do not depend on who else is
    // subscribed.
    const std::size_t settings = GlobalGameData::OnSettingsChangedEvent.Count();
    const std::size_t adStarted = brenlow::ads::AdsManager::OnAdStartedEvent.Count();
    const std::size_t adFinished = brenlow::ads::AdsManager::OnAdFinishedEvent.Count();
    const auto parts = Build();
    // One settings subscription for each of the three controllers, while each ad event gains a
    // single one.
    EXPECT_EQ(GlobalGameData::OnSettingsChangedEvent.Count(), settings + 3);
    EXPECT_EQ(brenlow::ads::AdsManager::OnAdStartedEvent.Count(), adStarted + 1);
    EXPECT_EQ(brenlow::ads::AdsManager::OnAdFinishedEvent.Count(), adFinished + 1);
    EXPECT_EQ(MusicController::Instance(), parts.music);
    EXPECT_EQ(SoundsController::instance(), parts.sounds);
    EXPECT_EQ(FxSoundsController::instance(), parts.fx);

    // Destroyed at once rather than at the end of a frame, so the counts and instances can be
    // checked straight away.
    engine::DestroyImmediate(parts.music);
    engine::DestroyImmediate(parts.sounds);
    engine::DestroyImmediate(parts.fx);
    EXPECT_EQ(GlobalGameData::OnSettingsChangedEvent.Count(), settings);
    EXPECT_EQ(brenlow::ads::AdsManager::OnAdStartedEvent.Count(), adStarted);
    EXPECT_EQ(brenlow::ads::AdsManager::OnAdFinishedEvent.Count(), adFinished);
    EXPECT_EQ(MusicController::Instance(), nullptr);
    EXPECT_EQ(SoundsController::instance(), nullptr);
    SoundsController::PlaySound(SoundsController::SoundTypes::Click);  // no instance: nothing happens
    FxSoundsController::StopSound();
}

TEST_F(AudioControllersTest, DeviceRemembersTheLastFiftyStartsInOrder) {
    // With sounds off nothing would start and the list would stay empty.
    GlobalGameData::SetSoundsEnabled(true);
    Build();
    // Removes the music's start, so the list holds interface sounds only.
    device.ClearRecentStarts();
    // Even turns click and odd turns pop. Of starts 0 to 59 the last fifty are 10 to 59, so the
    // oldest one kept is even and the newest is odd.
    for (int i = 0; i < 60; ++i)
        SoundsController::PlaySound(i % 2 ? SoundsController::SoundTypes::Pop : SoundsController::SoundTypes::Click);
    const std::vector<std::string> recent = device.RecentStarts();
    ASSERT_EQ(recent.size(), engine::AudioDevice::kRecentStarts);
    EXPECT_EQ(recent.front(), "click");  // start 10 of 60
    EXPECT_EQ(recent.back(), "pop");     // start 59
    // The two clips alternate, so two equal neighbours would mean that a start was lost or out of
    // order.
    for (std::size_t i = 1; i < recent.size(); ++i) EXPECT_NE(recent[i], recent[i - 1]) << i;
}

}  // namespace
