// What the interface widgets cost a frame, drawn headless at 540×960: the solved level with its
// confetti turned (as the turning element leaves it) against the same frame upright, and the frame
// update while a button's press animation and the four-dot indicator run.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/modules/EngineModules.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "ui/InfoPopupScreen.h"
#include "ui/RotatedElement.h"
#include "ui/ScreenShowcase.h"
#include "ui/UIManager.h"

namespace {

struct World {
    engine::HeadlessBackend backend;

    explicit World(const std::string& state) {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        bridge->Language = "en";
        sdk::PlatformBridge::Set(bridge);
        backend.Init({540, 960, false});
        brenlow::ui::ScreenShowcase::Stage(
            state, std::string(QUARROW_SOURCE_DIR) + "/content/levels/lvl_001_ball/pictures/lvl_001_ball");
    }
    ~World() {
        backend.Shutdown();
        engine::EngineModules::ResetAll();
    }
};

void SolvedLevel(benchmark::State& state, bool upright) {
    World world("level_solved");
    if (upright) {
        for (auto* turning : engine::FindObjectsOfType<brenlow::ui::RotatedElement>()) {
            turning->SetEnabled(false);
            turning->GetTransform()->SetLocalEulerAngles({0, 0, 0});
        }
    }
    world.backend.RenderNow();
    for (auto _ : state) {
        world.backend.RenderNow();
        benchmark::ClobberMemory();
    }
}

void BM_SolvedLevelConfettiTurned(benchmark::State& state) { SolvedLevel(state, false); }
void BM_SolvedLevelConfettiUpright(benchmark::State& state) { SolvedLevel(state, true); }

// One frame of the loop without drawing while a finger keeps pressing the popup's button and
// sliding off it before letting go (so the popup stays): every third frame a press or a release
// starts a new shrink or spring-back, and the click sound with each press.
void BM_FrameWhilePressing(benchmark::State& state) {
    World world("info_popup");
    engine::Button* ok = brenlow::ui::UIManager::GetInfoPopupScreen()->okBtn.Get();
    const engine::Vector2 at = static_cast<engine::RectTransform*>(ok->GetTransform())->GetWorldRect().Center();
    const engine::Vector2 off{at.x, at.y + 200};
    int frame = 0;
    for (auto _ : state) {
        if (frame % 6 == 0) engine::Input::QueuePointer(at, true);
        if (frame % 6 == 3) engine::Input::QueuePointer(off, false);
        engine::FrameLoop::RunFrames(1);
        ++frame;
    }
}

BENCHMARK(BM_SolvedLevelConfettiTurned)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SolvedLevelConfettiUpright)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWhilePressing)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
