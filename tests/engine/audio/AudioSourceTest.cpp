/*
 * Drives AudioSource through simulated frames and checks what reaches the audio device, with a
 * RecordingAudioDevice standing in for real output. The fixture makes that device current before a
 * source exists, and MakeSource sets each source up while its object is inactive, so activation is
 * the moment it may start. Tests then read the recorded events for what was sent and in which
 * order, and ask the source itself for its playing state and position. The last test takes the
 * same component through the prefab reader, Instantiate and the prefab writer.
 */
#include <gtest/gtest.h>

#include <map>

#include "../core/CoreTestSupport.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/prefab/PrefabReader.h"
#include "engine/prefab/PrefabWriter.h"

using namespace engine;
using Kind = AudioEvent::Kind;

namespace {

std::string Asset(const std::string& path) { return std::string(QUARROW_SOURCE_DIR) + "/assets/" + path; }

class AudioSourceTest : public quarrow::test::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        AudioDevice::SetCurrent(&device);
        click = AudioClip::Load(Asset("sounds/click.wav"));
        win = AudioClip::Load(Asset("sounds/win.wav"));
        // A fatal failure in SetUp keeps the test body from running, so tests use both clips
        // without checking them.
        ASSERT_TRUE(click && win);
    }
    // The base teardown runs while the recording device is still current. The device is then taken
    // out of use before it is destroyed together with the fixture.
    void TearDown() override {
        CoreFixture::TearDown();
        AudioDevice::SetCurrent(nullptr);
    }
    // Returns a source on an active object, already playing if playOnAwake is set and the clip is
    // not null. The object owns the source, so the pointer is good only until the object is
    // destroyed.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("speaker");
        // Clip and playOnAwake must both be in place before the object becomes active, since
        // activation is what starts the sound.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(std::move(clip));
        go->SetActive(true);
        return s;
    }
    // Reduces the record to its kinds in order, so that one comparison catches missing, extra and
    // swapped events.
    std::vector<Kind> Kinds() const {
        std::vector<Kind> out;
        for (const AudioEvent& e : device.Events()) out.push_back(e.kind);
        return out;
    }

    // Collects events for one test only, as each test gets a fixture of its own.
    RecordingAudioDevice device;
    std::shared_ptr<AudioClip> click, win;
};

}  // namespace

TEST_F(AudioSourceTest, RecordsPlayStopVolumeAndMuteWithFrameAndClip) {
    AudioSource* s = MakeSource(win);
    // Moves the frame count to 3 before the first event, so a recorded frame of 3 cannot be
    // mistaken for a default of 0. The single frame run later puts the unmute and the stop in
    // frame 4.
    FrameLoop::RunFrames(3);
    s->Play();
    s->SetVolume(0.5f);
    s->SetVolume(0.5f);  // no change, no record
    s->SetMute(true);
    FrameLoop::RunFrames(1);
    s->SetMute(false);
    s->Stop();
    s->Stop();  // nothing plays any more
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Volume, Kind::Mute, Kind::Mute, Kind::Stop}));
    const auto& e = device.Events();
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].clip, "win");
    EXPECT_FLOAT_EQ(e[1].volume, 0.5f);
    EXPECT_TRUE(e[2].mute);
    EXPECT_EQ(e[3].frame, 4);
    EXPECT_FALSE(e[4].mute);
    EXPECT_EQ(device.Count(Kind::Play, "win"), 1);
    EXPECT_EQ(device.Count(Kind::Play, "click"), 0);

    // Volumes are clamped, and changes while nothing plays are kept for the next play without a record.
    s->SetVolume(3);
    EXPECT_FLOAT_EQ(s->Volume(), 1);
    s->SetVolume(-1);
    EXPECT_FLOAT_EQ(s->Volume(), 0);
    EXPECT_EQ(device.Events().size(), 5u);
    s->Play();
    // The Play event carries the starting volume, here the 0 that -1 was clamped to while the
    // source was stopped.
    EXPECT_FLOAT_EQ(device.Events().back().volume, 0);
}

TEST_F(AudioSourceTest, PlaybackEndsAfterTheClipUnlessLoopingOrStopped) {
    struct Case {
        const char* name;
        bool loop, mute;
        double wait;
        bool playing;
    };
    const double len = win->Length();
    // The clip lasts 1.45 s. The margins of 0.1 s and 0.05 s are six and three frames at 60 a
    // second, so rounding the wait to whole frames cannot change the outcome.
    const Case cases[] = {
        {"before the end", false, false, len - 0.1, true},
        {"after the end", false, false, len + 0.05, false},
        {"muted plays on silently", false, true, len - 0.1, true},
        {"muted still ends", false, true, len + 0.05, false},
        {"loop keeps playing", true, false, len * 3 + 0.05, true},
    };
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(win);
        s->SetLoop(c.loop);
        s->SetMute(c.mute);
        s->Play();
        FrameLoop::RunSeconds(c.wait);
        EXPECT_EQ(s->IsPlaying(), c.playing) << c.name;
        if (c.playing) {
            // The position wraps at the clip's end: the looping case waits 4.40 s, three passes of
            // 1.45 s, and is expected at 0.05 s. One frame of tolerance covers the whole-frame
            // steps.
            EXPECT_NEAR(s->PlaybackTime(), std::fmod(c.wait, len), 1.0 / 60 + 1e-6) << c.name;
        } else {
            EXPECT_EQ(s->PlaybackTime(), 0) << c.name;
        }
        s->Stop();
    }
}

TEST_F(AudioSourceTest, UnmutingResumesWhereTheSoundIsNow) {
    AudioSource* music = MakeSource(win);
    music->SetLoop(true);
    music->Play();
    music->SetMute(true);
    // One second is less than the 1.45 s clip, so the expected position needs no wrapping. Mute
    // must leave the position running, or it would still be near 0 here.
    FrameLoop::RunSeconds(1.0);
    music->SetMute(false);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(music->PlaybackTime(), 1.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(device.Count(Kind::Play), 1);  // never restarted
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayRestarts) {
    AudioSource* s = MakeSource(win);
    s->Play();
    FrameLoop::RunSeconds(0.5);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // Longer than the whole clip, so a position that ran on during the pause would have reached
    // the end.
    FrameLoop::RunSeconds(5);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 0.5, 1.0 / 60 + 1e-6);
    // Play on a source that is already playing first stops the old voice, hence the Stop before
    // the second Play in the expected order.
    s->Play();
    EXPECT_NEAR(s->PlaybackTime(), 0, 1e-9);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Stop, Kind::Play}));
}

// Each start here is paired with a stop: activation with deactivation, reactivation with the
// change of clip, and the explicit Play with the object's destruction. That gives the three Play
// and three Stop events counted below.
TEST_F(AudioSourceTest, LifecycleStartsAndStopsTheSound) {
    AudioSource* s = MakeSource(click, /*playOnAwake=*/true);
    EXPECT_TRUE(s->IsPlaying());
    s->GetGameObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->GetGameObject()->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    // The new clip does not start by itself, even with playOnAwake set and the object active.
    s->SetClip(win);  // another clip stops the current one
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    DestroyImmediate(s->GetGameObject());
    EXPECT_TRUE(device.PlayingClips().empty());
    EXPECT_EQ(device.Count(Kind::Play), 3);
    EXPECT_EQ(device.Count(Kind::Stop), 3);

    const std::uint64_t before = Log::LineCount();
    Log::SetConsoleEnabled(false);
    AudioSource* none = MakeSource(nullptr, true);
    none->Play();
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(none->IsPlaying());
    EXPECT_EQ(Log::LineCount(), before + 1);  // playOnAwake without a clip is silent; Play warns
}

// A voice belongs to the device it was started on. Once another device is current the source
// counts as not playing, and its volume and stop calls must not reach the new device, where the
// same voice number could mean another sound.
TEST_F(AudioSourceTest, ReplacedDeviceLeavesOldVoicesAlone) {
    AudioSource* s = MakeSource(win);
    s->Play();
    {
        RecordingAudioDevice other;
        AudioDevice::SetCurrent(&other);
        EXPECT_FALSE(s->IsPlaying());
        s->SetVolume(0.3f);
        s->Stop();
        EXPECT_TRUE(other.Events().empty());
    }  // destroyed while current: the built-in device takes over
    EXPECT_NE(&AudioDevice::Current(), &device);
    // Puts the fixture's device back so that teardown runs with it as current, as in the other
    // tests.
    AudioDevice::SetCurrent(&device);
}

TEST_F(AudioSourceTest, PrefabFieldsReadAndWriteTheClipAsAnAsset) {
    RegisterAudioComponents();
    // Remembers which path each clip was loaded from, so that the writer can turn a clip back into
    // the path the reader was given. It is keyed by address and keeps no clip alive.
    std::map<const void*, std::string> paths;
    FieldContext ctx;
    ctx.loadAsset = [&paths](const std::string& kind, const std::string& path) -> std::shared_ptr<void> {
        if (kind != "audio") return nullptr;
        auto clip = AudioClip::Load(Asset(path));
        // Failed loads are not entered, and the null clip returned for them makes the reader
        // refuse the prefab.
        if (clip) paths[clip.get()] = path;
        return clip;
    };
    // The count check keeps the lookup from adding an entry for an unknown asset; such an asset
    // gives an empty path.
    ctx.assetPath = [&paths](const void* asset) { return paths.count(asset) ? paths[asset] : std::string(); };
    const char* prefab = R"({"prefab": 1, "root": {"name": "music", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/music_loop.ogg"}, "volume": 0.4, "mute": true,
                                           "loop": true, "playOnAwake": true}}]}})";
    GameObject* tmpl = PrefabReader::Read(prefab, "music", ctx);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(device.Events().empty());  // templates do not play
    GameObject* go = Instantiate(tmpl);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaying());
    // Volume, mute and loop are already set when the copy wakes, so they travel inside the one
    // Play event instead of following as events of their own.
    ASSERT_EQ(device.Events().size(), 1u);
    EXPECT_EQ(device.Events()[0].clip, "music_loop");
    EXPECT_FLOAT_EQ(device.Events()[0].volume, 0.4f);
    EXPECT_TRUE(device.Events()[0].mute);
    EXPECT_TRUE(device.Events()[0].loop);

    const auto written = nlohmann::json::parse(PrefabWriter::Write(tmpl, ctx));
    const auto& fields = written["root"]["components"][0]["fields"];
    EXPECT_EQ(fields["clip"], (nlohmann::json{{"asset", "sounds/music_loop.ogg"}}));
    EXPECT_EQ(fields["loop"], true);
    EXPECT_EQ(fields["mute"], true);

    Log::SetConsoleEnabled(false);
    // The first prefab names a file that does not exist. The second names an existing one, but as
    // a bare string instead of an object with an asset key, so it is the form that is refused.
    EXPECT_EQ(PrefabReader::Read(R"({"prefab": 1, "root": {"name": "m", "components": [
        {"type": "AudioSource", "fields": {"clip": {"asset": "sounds/none.wav"}}}]}})", "bad", ctx), nullptr);
    EXPECT_EQ(PrefabReader::Read(R"({"prefab": 1, "root": {"name": "m", "components": [
        {"type": "AudioSource", "fields": {"clip": "sounds/click.wav"}}]}})", "bad", ctx), nullptr);
    Log::SetConsoleEnabled(true);
}
