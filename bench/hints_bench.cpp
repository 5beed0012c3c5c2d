// The hints' two costs that can be felt. Planning the week of reminders when the game goes to the
// background: the focus loss as the reminder scheduler and the daily hint see it (cancel, plan from
// the saved week, localise, send, save the list), over a recording notification centre (the game's
// own work) and over the desktop stand-in (which keeps each notification in its durable queue).
// And one frame of level 4 headless and drawn (540×960, SDL's software renderer) while the ten markers
// of a hint twitch on it, against the same level without a hint: time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/DailyHintManager.h"
#include "game/GamePlayController.h"
#include "game/HintPoint.h"
#include "game/HintPointsAnimator.h"
#include "game/IGameSceneManager.h"
#include "game/RegisterGameComponents.h"
#include "game/SceneShifter.h"
#include "game/state/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "push/PushNotifyManager.h"
#include "sdk/notifications/DesktopLocalNotifications.h"
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/notifications/RecordingLocalNotifications.h"
#include "services/DLCLoader.h"
#include "support/AllocationCounter.h"
#include "support/PlayScene.h"
#include "ui/BoosterHintBtn.h"
#include "ui/PointerDownElement.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/UIScreenBuilder.h"
#include "ui/UIStyle.h"

namespace {

using brenlow::game::GamePlayController;
using brenlow::game::GlobalGameData;

std::filesystem::path Scratch(const char* what) {
    return std::filesystem::temp_directory_path() / (std::string("quarrow-hints-bench-") + what + "-" + std::to_string(::getpid()));
}

// ---- the week on focus loss ----

// The shipped set, texts and configuration; the scheduler started over `center` (a recording double,
// or none for the desktop stand-in) and the daily rule running, at 2026-05-05 19:55 local.
brenlow::push::PushNotifyManager* StartScheduler(std::shared_ptr<sdk::ILocalNotifications> center, const char* what) {
    engine::EngineModules::ResetAll();
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    const auto dir = Scratch(what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Clock::UseSimulated(engine::DateTime::FromParts(2026, 5, 5, 19, 55, 0, 0, engine::DateTimeKind::Utc)->Ticks());
    engine::Clock::SetLocalOffsetMinutes(0);
    if (center) sdk::LocalNotifications::Set(std::move(center));
    brenlow::localization::LocalizationManager::Init();
    bool ready = false;
    GlobalGameData::Init([&ready] { ready = true; });
    for (int i = 0; i < 10 && !ready; ++i) engine::FrameLoop::RunFrames(1);
    auto* manager = engine::GameObject::Create("PushNotifyManager")->AddComponent<brenlow::push::PushNotifyManager>();
    engine::GameObject::Create("DailyHintManager")->AddComponent<brenlow::game::DailyHintManager>();
    engine::Task<void> task = manager->InitService(engine::CancellationToken::None);
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) engine::FrameLoop::RunFrames(1);
    brenlow::game::DailyHintManager::Init();
    return manager->NotifyCenterInited() ? manager : nullptr;
}

void BM_PlanTheWeekOnFocusLoss(benchmark::State& state, bool desktopStandIn) {
    std::shared_ptr<sdk::RecordingLocalNotifications> recording;
    if (!desktopStandIn) recording = std::make_shared<sdk::RecordingLocalNotifications>();
    brenlow::push::PushNotifyManager* manager = StartScheduler(recording, desktopStandIn ? "desktop" : "recording");
    if (!manager) {
        state.SkipWithError("the scheduler did not start");
        return;
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::AllocationCounter::Count();
        engine::World::SendApplicationFocus(false);
        allocations += bench::AllocationCounter::Count() - before;
        state.PauseTiming();
        engine::World::SendApplicationFocus(true);
        if (recording) recording->Calls.clear();
        state.ResumeTiming();
    }
    state.counters["planned"] = static_cast<double>(manager->LastPlan().size());
    state.counters["allocs_per_leave"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    engine::EngineModules::ResetAll();
    std::filesystem::remove_all(Scratch(desktopStandIn ? "desktop" : "recording"));
}
BENCHMARK_CAPTURE(BM_PlanTheWeekOnFocusLoss, recording_centre, false)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PlanTheWeekOnFocusLoss, desktop_stand_in, true)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- a frame of level 4 while the markers twitch ----

constexpr int kLevel = 4;

struct Stage {
    engine::HeadlessBackend backend;
    GamePlayController* play = nullptr;
    brenlow::game::HintPointsAnimator* hints = nullptr;
    bool ok = false;
};

Stage& GetStage() {
    static Stage stage;
    static bool built = false;
    if (built) return stage;
    built = true;
    engine::EngineModules::ResetAll();
    engine::Log::SetConsoleEnabled(false);
    engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    engine::Application::SetPersistentDataPath(Scratch("frame").string());
    engine::Screen::SetSize(540, 960);
    engine::EngineModules::RegisterAll();
    engine::EngineModules::InstallAll();
    if (!stage.backend.Init({540, 960, true})) return stage;  // every frame drawn
    bench::PlayScene scene = bench::PlayScene::Build();
    engine::GameObject* root = scene.root;
    stage.hints = scene.hints;
    // The marker as the main scene makes it: a pin that pops in and twitches.
    engine::GameObject* hintsGo = stage.hints->GetGameObject();
    engine::GameObject* marker = engine::GameObject::Create("HintPoint", hintsGo->GetTransform());
    marker->SetActive(false);
    engine::GameObject* pin = engine::GameObject::Create("Pin", marker->GetTransform());
    auto* sr = pin->AddComponent<engine::SpriteRenderer>();
    sr->sprite = brenlow::ui::UIStyle::Picture("hint_marker");
    sr->size = {40, 40};
    sr->sortingOrder = 30;
    marker->AddComponent<brenlow::game::HintPoint>()->m_ScaleTr = pin->GetTransform();
    stage.hints->m_PointTemplateGO = marker;

    stage.play = scene.play;
    root->SetActive(true);
    engine::FrameLoop::RunFrames(2);
    stage.ok = true;
    return stage;
}

template <class Pred>
void RunUntil(Pred pred, int limit) {
    for (int frames = 0; !pred() && frames < limit; ++frames) engine::FrameLoop::RunFrames(1);
}

// Level 4 from its start; with `hint`, a hint is taken and its markers placed and twitching.
bool StartLevel(Stage& stage, bool hint) {
    GamePlayController* play = stage.play;
    play->Finish(GamePlayController::FinishResults::Exit);
    GlobalGameData::SetLevel(kLevel);
    GlobalGameData::SetBoosterHintCount(1000);
    bool unloaded = false, prepared = false;
    play->UnloadUnUsed([&unloaded] { unloaded = true; });
    RunUntil([&] { return unloaded; }, 10);
    play->Init([&prepared] { prepared = true; });
    RunUntil([&] { return prepared; }, 600);
    play->StartGame([](GamePlayController::FinishResults) {}, {});
    for (int i = 0; i < 90; ++i) stage.backend.RunFrame(1.0 / 60);
    if (hint) play->OnHintRequest();
    for (int i = 0; i < 120; ++i) stage.backend.RunFrame(1.0 / 60);
    const std::size_t markers = stage.hints->CreatedPoints().size();
    return play->GameManager() && (hint ? markers == play->GameManager()->HintPointsList().size() && markers > 0 : markers == 0);
}

void BM_LevelFrame(benchmark::State& state, bool hint) {
    Stage& stage = GetStage();
    if (!stage.ok || !StartLevel(stage, hint)) {
        state.SkipWithError("the level did not start as asked");
        return;
    }
    long long frames = 0;
    const long long before = bench::AllocationCounter::Count();
    for (auto _ : state) {
        stage.backend.RunFrame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCounter::Count() - before) / static_cast<double>(frames);
    state.counters["markers"] = static_cast<double>(stage.hints->CreatedPoints().size());
}
BENCHMARK_CAPTURE(BM_LevelFrame, markers_twitching, true)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LevelFrame, no_hint, false)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
BENCHMARK_MAIN();
