// One frame of a tutorial level, headless and drawn (540×960, SDL's software renderer), with the
// tutorial hand tracing the route and without it: the same shipped level, the same canvas, the same
// controller, once with its tutorial wired and once without. Reports the time per frame and the heap
// allocations per frame in the steady state.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GamePlayController.h"
#include "game/HintPointsAnimator.h"
#include "game/IGameSceneManager.h"
#include "game/RegisterGameComponents.h"
#include "game/SceneShifter.h"
#include "game/TutorialGameUI.h"
#include "game/gameplay/TutorialGameLevel.h"
#include "game/state/GlobalGameData.h"
#include "services/DLCLoader.h"
#include "support/AllocationCounter.h"
#include "support/PlayScene.h"
#include "ui/BoosterHintBtn.h"
#include "ui/PointerDownElement.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GamePlayController;
using brenlow::game::GlobalGameData;
using brenlow::game::gameplay::TutorialGameLevel;

// Level 3 (a tutorial level with a route of several points).
constexpr int kLevel = 3;

// What both variants share. `play` and `tutor` stay null when the backend does not initialise, so
// a null `play` is the sign that there is no stage.
struct Stage {
    engine::HeadlessBackend backend;
    GamePlayController* play = nullptr;
    TutorialGameLevel* tutor = nullptr;
};

// Builds the stage on the first call and returns the same one afterwards, so both variants and all
// their repetitions run on one scene. `built` is set before the work starts, so a failed build is
// not tried again: later calls return the stage with `play` still null.
Stage& GetStage() {
    static Stage stage;
    static bool built = false;
    if (built) return stage;
    built = true;
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    // The process id keeps two runs at the same time from sharing a data folder.
    const auto dir = std::filesystem::temp_directory_path() / ("quarrow-tutorial-bench-" + std::to_string(::getpid()));
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Screen::SetSize(540, 960);
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    if (!stage.backend.Init({540, 960, true})) return stage;  // every frame drawn
    bench::PlayScene scene = bench::PlayScene::Build(TutorialGameLevel::GameCameraTag);
    stage.play = scene.play;
    engine::GameObject* root = scene.root;
    engine::GameObject* playGo = scene.play->GetGameObject();
    const auto& canvas = scene.canvas;
    // Added and given its UI while the root is still inactive, so the wiring is complete before
    // activation.
    stage.tutor = playGo->AddComponent<TutorialGameLevel>();
    stage.tutor->tutorUI = canvas.Get<brenlow::game::TutorialGameUI>();
    root->SetActive(true);
    engine::FrameLoop::RunFrames(2);
    return stage;
}

// Runs frames until `pred` holds or `limit` frames have passed. The test comes before each frame,
// so a condition that already holds costs none. Running out of frames is not reported.
template <class Pred>
void RunUntil(Pred pred, int limit) {
    for (int frames = 0; !pred() && frames < limit; ++frames) engine::FrameLoop::RunFrames(1);
}

// Plays level 3 from its start, with or without its tutorial, and lets it settle for two seconds.
bool StartLevel(Stage& stage, bool withHand) {
    GamePlayController* play = stage.play;
    // Ends the level the previous run left open, since the controller is shared between runs.
    play->Finish(GamePlayController::FinishResults::Exit);
    // The tutorial component stays on the controller's object in both variants; only this pointer
    // differs. It is set before `Init` and `StartGame`.
    play->tutorLevel = withHand ? stage.tutor : nullptr;
    GlobalGameData::SetLevel(kLevel);
    bool unloaded = false, prepared = false;
    play->UnloadUnUsed([&unloaded] { unloaded = true; });
    RunUntil([&] { return unloaded; }, 10);
    play->Init([&prepared] { prepared = true; });
    RunUntil([&] { return prepared; }, 600);
    play->StartGame([](GamePlayController::FinishResults) {}, {});
    for (int i = 0; i < 120; ++i) stage.backend.RunFrame(1.0 / 60);
    // The hand must exist exactly when it was asked for; a hand left in the run without one fails
    // the start as well.
    return play->GameManager() && play->GameManager()->CanInput() && (stage.tutor->HandGO() != nullptr) == withHand;
}

// The library calls this anew for each repetition, and each call restarts the level.
void BM_TutorialLevelFrame(benchmark::State& state, bool withHand) {
    Stage& stage = GetStage();
    if (!stage.play || !StartLevel(stage, withHand)) {
        state.SkipWithError("the level did not start as asked");
        return;
    }
    long long frames = 0;
    bench::AllocationCounter::Tracing(true);
    // Read after the level has settled, so the allocations of loading it stay out of the
    // difference.
    const long long before = bench::AllocationCounter::Count();
    for (auto _ : state) {
        stage.backend.RunFrame(1.0 / 60);
        ++frames;
    }
    bench::AllocationCounter::Tracing(false);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCounter::Count() - before) / static_cast<double>(frames);
    // How many times the hand went round its route: 600 frames are 10 simulated seconds, which at
    // 4 seconds a loop gives 2.5.
    state.counters["hand_loops"] = withHand ? static_cast<double>(frames) / 60.0 / stage.tutor->LoopSeconds() : 0.0;
}
// Five repetitions of at least two seconds each, reported only as aggregates such as mean and
// deviation.
BENCHMARK_CAPTURE(BM_TutorialLevelFrame, with_hand, true)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_TutorialLevelFrame, without_hand, false)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
BENCHMARK_MAIN();
