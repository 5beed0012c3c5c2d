// The settings card and the music. A frame of the level in play at 540×960 (update and drawing) against
// a frame while the card slides out or back and a frame with the card standing out (what the slide
// itself costs beyond drawing the card), with the heap allocations each frame makes; and the
// start-up cost of the music: reading the clip's header, and starting it on SDL_mixer (the dummy audio
// driver, so no sound card is needed), which the window does when the main scene wakes. The music is
// streamed, so starting it opens the stream and decodes nothing up front (decoded into one chunk it
// took about 50 ms of CPU and 190 ms of wall time on this machine).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlAudioDevice.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/ui/Button.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "support/AllocationCounter.h"
#include "ui/ScreenShowcase.h"
#include "ui/SettingsBtn.h"
#include "ui/SettingsPanel.h"
#include "ui/UIManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct World {
    engine::HeadlessBackend backend;
    brenlow::ui::SettingsPanel* panel = nullptr;

    World() {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Log::SetConsoleEnabled(false);
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        bridge->Language = "en";
        sdk::PlatformBridge::Set(bridge);
        backend.Init({540, 960, false});
        backend.SetRenderEveryFrame(true);
        brenlow::ui::ScreenShowcase::Stage(
            "level_play", std::string(QUARROW_SOURCE_DIR) + "/content/levels/lvl_001_ball/pictures/lvl_001_ball");
        panel = brenlow::ui::UIManager::Get<brenlow::ui::SettingsPanel>();
        // Every picture and glyph of the card drawn once, so the frames measure the slide, not first loads.
        Toggle();
        backend.RunSeconds(0.5);
        Toggle();
        backend.RunSeconds(0.5);
    }
    ~World() {
        backend.Shutdown();
        engine::EngineModules::ResetAll();
    }
    void Toggle() { panel->settingsBtn->Btn()->onClick.Invoke(); }
};

enum class Card { Away, Sliding, Out };

void Frames(benchmark::State& state, Card card) {
    World world;
    if (!world.panel) {
        state.SkipWithError("no settings panel");
        return;
    }
    if (card == Card::Out) {
        world.Toggle();
        world.backend.RunSeconds(0.5);
        if (world.panel->CurState() != brenlow::ui::SettingsPanel::States::Opened) {
            state.SkipWithError("the card did not come out");
            return;
        }
    }
    long long frames = 0;
    long long allocations = 0;
    bench::AllocationCounter::Tracing(true);
    for (auto _ : state) {
        if (card == Card::Sliding && !world.panel->IsAnimating()) {
            state.PauseTiming();
            world.Toggle();  // starting the slide is a tap's cost, not a frame's
            state.ResumeTiming();
        }
        const long long before = bench::AllocationCounter::Count();
        world.backend.RunFrame(kFrame);
        allocations += bench::AllocationCounter::Count() - before;
        ++frames;
    }
    bench::AllocationCounter::Tracing(false);
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

void BM_LevelFrame(benchmark::State& state) { Frames(state, Card::Away); }
void BM_LevelFrameWithTheSettingsCardSliding(benchmark::State& state) { Frames(state, Card::Sliding); }
void BM_LevelFrameWithTheSettingsCardOut(benchmark::State& state) { Frames(state, Card::Out); }

const std::string& MusicPath() {
    static const std::string path = std::string(QUARROW_SOURCE_DIR) + "/assets/sounds/music_loop.ogg";
    return path;
}

// What the main scene pays for its music before the first frame it shows: the clip's header.
void BM_MusicClipLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto clip = engine::AudioClip::Load(MusicPath());
        benchmark::DoNotOptimize(clip);
    }
}

// Opening the 32-second loop as a stream and starting it, as the first Play does in the window.
void BM_MusicStart(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<engine::SdlAudioDevice>();
        if (!device->Open()) {
            state.SkipWithError("no audio output, not even the dummy one");
            return;
        }
        auto clip = engine::AudioClip::Load(MusicPath());
        state.ResumeTiming();
        const auto voice = device->Play(clip, 1.0f, true, true);
        benchmark::DoNotOptimize(voice);
        state.PauseTiming();
        device.reset();  // closes the stream, so the next start opens it again
        state.ResumeTiming();
    }
}

BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameWithTheSettingsCardSliding)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameWithTheSettingsCardOut)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MusicClipLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MusicStart)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
