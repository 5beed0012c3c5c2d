// Preparing a shipped level through the play controller: from Init (the scene loader opens the
// package's bundle, the scene is instantiated, placed and set up) to the scene taking strokes after
// StartGame, headless. Frames run back to back with no frame pacing, so the one-frame waits cost only
// the CPU time of the frames themselves; BM_IdleFrame gives that cost for the same stage.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GamePlayController.h"
#include "game/HintPointsAnimator.h"
#include "game/IGameSceneManager.h"
#include "game/RegisterGameComponents.h"
#include "game/SceneShifter.h"
#include "game/state/GlobalGameData.h"
#include "services/DLCLoader.h"
#include "support/PlayScene.h"
#include "ui/BoosterHintBtn.h"
#include "ui/PointerDownElement.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GamePlayController;
using brenlow::game::GlobalGameData;

struct Stage {
    GamePlayController* play = nullptr;
};

// The shipped package, an initialised game state, the main canvas and a play controller wired to the
// real scene loader, as the main scene wires it.
Stage& GetStage() {
    static Stage stage;
    static bool built = false;
    if (built) return stage;
    built = true;
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    const auto dir = std::filesystem::temp_directory_path() / ("quarrow-play-bench-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Screen::SetSize(540, 960);
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    bench::PlayScene scene = bench::PlayScene::Build();
    stage.play = scene.play;
    engine::GameObject* root = scene.root;
    root->SetActive(true);
    engine::FrameLoop::RunFrames(2);
    return stage;
}

template <class Pred>
int RunUntil(Pred pred, int limit) {
    int frames = 0;
    while (!pred() && frames < limit) {
        engine::FrameLoop::RunFrames(1);
        ++frames;
    }
    return frames;
}

void BM_InitToInput(benchmark::State& state, int level) {
    Stage& stage = GetStage();
    GamePlayController* play = stage.play;
    double frames = 0;
    // Every iteration must open the bundle again, not reuse a scene.
    int opens = 0;
    const std::uint64_t listener = engine::Log::AddListener([&opens](const std::string& m, const std::string&, engine::LogType) {
        if (m.rfind("[COMPLETE LOADING CRIMESCENE]", 0) == 0) ++opens;
    });
    for (auto _ : state) {
        state.PauseTiming();
        play->Finish(GamePlayController::FinishResults::Exit);
        GlobalGameData::SetLevel(level);
        bool unloaded = false;
        play->UnloadUnUsed([&unloaded] { unloaded = true; });
        RunUntil([&] { return unloaded; }, 10);
        state.ResumeTiming();

        bool prepared = false;
        play->Init([&prepared] { prepared = true; });
        int n = RunUntil([&] { return prepared; }, 600);
        play->StartGame([](GamePlayController::FinishResults) {}, {});
        n += RunUntil([&] { return play->GameManager() && play->GameManager()->CanInput(); }, 600);
        frames += n;
        if (!play->GameManager() || !play->GameManager()->CanInput()) {
            state.SkipWithError("the level did not take input");
            break;
        }
    }
    engine::Log::RemoveListener(listener);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["loads"] = benchmark::Counter(opens, benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_InitToInput, lvl_001_ball, 1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_InitToInput, lvl_015_branches, 15)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame of the same stage while a level is played and nothing happens.
void BM_IdleFrame(benchmark::State& state) {
    Stage& stage = GetStage();
    for (auto _ : state) engine::FrameLoop::RunFrames(1);
    benchmark::DoNotOptimize(stage.play);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
