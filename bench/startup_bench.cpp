// Start-up costs: loading the configuration with the scene-name map for 100 levels, and the cold start
// from the start-up scene to the first level's input, headless, with the prescribed waits taken out.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "engine/routines/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"
#include "game/GamePlayController.h"
#include "game/MainController.h"
#include "game/RegisterGameComponents.h"
#include "game/scenes/MainScene.h"
#include "game/scenes/StartupScene.h"
#include "game/state/BuildSettings.h"
#include "game/state/GlobalGameData.h"
#include "game/state/RoutinerInstance.h"
#include "ui/RegisterUIScreenComponents.h"

namespace {

using brenlow::game::GlobalGameData;

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    const auto dir = std::filesystem::temp_directory_path() / ("quarrow-startup-bench-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(dir.string());
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    brenlow::ui::RegisterUIScreenComponents();
    brenlow::game::RegisterGameComponents();
    brenlow::game::BuildSettings::Load();
    engine::SceneManager::RegisterScene("startup", &brenlow::game::StartupScene::Build);
    engine::SceneManager::RegisterScene("main", &brenlow::game::MainScene::Build);
}

// Configuration document parsed and the scene-name map filled from both catalogue blocks.
void BM_ConfigAndSceneMap100(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        GlobalGameData::ResetState();
        benchmark::DoNotOptimize(GlobalGameData::cfg());
        GlobalGameData::InitSceneName_Level_Dict();
        if (GlobalGameData::SceneNameLevelDict().size() != 100) state.SkipWithError("scene map not filled");
    }
    GlobalGameData::ResetState();
}
BENCHMARK(BM_ConfigAndSceneMap100)->Unit(benchmark::kMillisecond);

// The whole start-up on a fresh installation: start-up scene, main scene, game state, ordered service
// start, consent, first level started. Frames run as fast as they can; the prescribed waits (300 ms and
// 200 ms steps, fades) are simulated time, and the frames that only wait are taken out by subtracting
// the cost of an idle frame of the running game ("own_work_ms").
void BM_ColdStartToFirstLevel(benchmark::State& state) {
    Prepare();
    double ownMs = 0, totalMs = 0, frames = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::DeleteAll();
        GlobalGameData::ResetState();
        const std::int64_t firstFrame = engine::Time::FrameCount();
        const auto t0 = std::chrono::steady_clock::now();
        engine::SceneManager::LoadSceneAsync("startup");
        brenlow::game::MainController* main = nullptr;
        for (int i = 0; i < 1200 && !(main && main->InLevel()); ++i) {
            engine::FrameLoop::RunFrames(1);
            if (!main) main = engine::FindObjectOfType<brenlow::game::MainController>();
        }
        const auto t1 = std::chrono::steady_clock::now();
        if (!main || !main->InLevel()) {
            state.SkipWithError("the first level did not start");
            break;
        }
        const double n = static_cast<double>(engine::Time::FrameCount() - firstFrame);
        // The cost of a frame in which the started game only waits.
        const auto i0 = std::chrono::steady_clock::now();
        engine::FrameLoop::RunFrames(60);
        const auto i1 = std::chrono::steady_clock::now();
        const double idleMs = std::chrono::duration<double, std::milli>(i1 - i0).count() / 60.0;
        const double total = std::chrono::duration<double, std::milli>(t1 - t0).count();
        totalMs += total;
        ownMs += total - n * idleMs;
        frames += n;
        state.PauseTiming();
        brenlow::game::RoutinerInstance::ClearAll();
        engine::RoutineScheduler::StopAll();
        engine::SceneManager::Reset();
        engine::TaskScheduler::Reset();
        engine::SceneManager::RegisterScene("startup", &brenlow::game::StartupScene::Build);
        engine::SceneManager::RegisterScene("main", &brenlow::game::MainScene::Build);
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["own_work_ms"] = ownMs / runs;
    state.counters["total_ms"] = totalMs / runs;
    state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_ColdStartToFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
