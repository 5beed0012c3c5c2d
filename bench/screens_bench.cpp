// Frames of the interface drawn headless at 540×960: the level in play, the level under two stacked
// popups (the covered one hidden, the top one with its dimmer and window, the fader fading), and the
// worst case of both popups fully shown at once. The draw-command counters show that fully
// transparent dimmers and hidden screens add nothing to a frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"
#include "ui/GlobalBackground.h"
#include "ui/InfoPopupScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/ScreenShowcase.h"
#include "ui/UIManager.h"

namespace {

enum class Scene { LevelInPlay, TwoPopupsStacked, TwoPopupsVisible, TransparentPopup };

struct World {
    engine::HeadlessBackend backend;

    explicit World(Scene scene) {
        engine::EngineModules::ResetAll();
        engine::EngineModules::InstallAll();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
        auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        bridge->Language = "en";
        sdk::PlatformBridge::Set(bridge);
        backend.Init({540, 960, false});
        brenlow::ui::ScreenShowcase::Stage(
            "level_play", std::string(QUARROW_SOURCE_DIR) + "/content/levels/lvl_001_ball/pictures/lvl_001_ball");

        using brenlow::ui::UIManager;
        auto* info = UIManager::GetInfoPopupScreen();
        auto* rate = UIManager::GetRateGameScreen();
        switch (scene) {
            case Scene::LevelInPlay:
                break;
            case Scene::TwoPopupsStacked:
                info->Show("Oops!", "The level could not be loaded.", nullptr);
                engine::FrameLoop::RunSeconds(0.6);
                rate->Show(nullptr);
                engine::FrameLoop::RunSeconds(1.0);
                UIManager::ShowFaderNow();
                UIManager::HideFader(nullptr);
                engine::FrameLoop::RunSeconds(0.15);
                break;
            case Scene::TwoPopupsVisible:
                info->Show("Oops!", "The level could not be loaded.", nullptr);
                engine::FrameLoop::RunSeconds(0.6);
                rate->Show(nullptr);
                engine::FrameLoop::RunSeconds(1.0);
                // Both at once, as if the covered one had not been hidden.
                info->GetGameObject()->SetActive(true);
                info->backgroundFaderImg->color.a = 0.55f;
                info->windowRt->SetLocalScale({1, 1, 1});
                break;
            case Scene::TransparentPopup:
                // Active, with its dimmer fully transparent and its window shrunk away.
                info->GetGameObject()->SetActive(true);
                info->backgroundFaderImg->color.a = 0;
                info->windowRt->GetGameObject()->SetActive(false);
                break;
        }
    }
    ~World() {
        backend.Shutdown();
        engine::EngineModules::ResetAll();
    }
};

void RenderFrame(benchmark::State& state, Scene scene) {
    World world(scene);
    world.backend.RenderNow();  // textures of this size are made once
    for (auto _ : state) {
        world.backend.RenderNow();
        benchmark::ClobberMemory();
    }
    state.counters["draw_commands"] = double(engine::RenderPipeline::LastDrawList().size());
}

void BM_LevelInPlay(benchmark::State& state) { RenderFrame(state, Scene::LevelInPlay); }
void BM_LevelUnderTwoStackedPopups(benchmark::State& state) { RenderFrame(state, Scene::TwoPopupsStacked); }
void BM_LevelUnderTwoVisiblePopups(benchmark::State& state) { RenderFrame(state, Scene::TwoPopupsVisible); }
void BM_LevelWithTransparentPopup(benchmark::State& state) { RenderFrame(state, Scene::TransparentPopup); }

BENCHMARK(BM_LevelInPlay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelUnderTwoStackedPopups)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelUnderTwoVisiblePopups)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelWithTransparentPopup)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
