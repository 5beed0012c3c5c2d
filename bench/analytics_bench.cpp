// Product events through the whole pipeline to the analytics SDK stand-in and its outbox observer:
// a level_finish (sent at once: one outbox write per event) and a settings event (batched: the
// outbox is written once per 7 reports, never on the frame of a waiting one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/tasks/TaskScheduler.h"
#include "sdk/appmetrica/DesktopAppMetrica.h"

namespace fs = std::filesystem;
using namespace brenlow::analytics::gameevents;
using M = GameEventsAnalyticsManager;

namespace {

struct Pipeline {
    fs::path dir;
    std::shared_ptr<sdk::DesktopAppMetrica> metrica;
    std::int64_t observed = 0;

    Pipeline() {
        engine::Log::SetConsoleEnabled(false);
        engine::RoutineScheduler::Install();
        engine::TaskScheduler::Install();
        dir = fs::temp_directory_path() / ("quarrow-analytics-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        metrica = std::make_shared<sdk::DesktopAppMetrica>((dir / "outbox.jsonl").string());
        YandexAppMetricaLifeCycleModule::SetInstance(metrica);
        sdk::DesktopAppMetrica::SetObserver([this](const sdk::OutboxRecord&) { ++observed; });
        M::SetCohortTextSource([] { return std::string("RatePopupShowLevel_group:B"); });

        engine::World::BeginBatch();
        auto* sinkGo = engine::GameObject::Create("YandexAppMetrciaManager");
        auto* moduleGo = engine::GameObject::Create("LifeCycle", sinkGo->GetTransform());
        moduleGo->AddComponent<YandexAppMetricaLifeCycleModule>()->ApiKey = "bench-key";
        auto* sink = sinkGo->AddComponent<YandexAppMetrciaManager>();
        auto* manager = engine::GameObject::Create("GameEventsAnalyticsManager")->AddComponent<M>();
        engine::World::EndBatch();
        manager->SetupDI({sink});
        sink->InitService(engine::CancellationToken::None);
        manager->InitService(engine::CancellationToken::None);
        engine::FrameLoop::RunFrames(3);
        metrica->SendEventsBuffer();
    }
    ~Pipeline() {
        engine::World::Clear();
        YandexAppMetricaLifeCycleModule::ResetForTests();
        sdk::DesktopAppMetrica::SetObserver({});
        metrica.reset();
        fs::remove_all(dir);
    }
};

Pipeline& Shared() {
    static Pipeline pipeline;
    return pipeline;
}

void BM_LevelFinishToOutboxObserver(benchmark::State& state) {
    Pipeline& p = Shared();
    const std::int64_t observedBefore = p.observed;
    const std::int64_t batchesBefore = p.metrica->SentBatches();
    for (auto _ : state) {
        M::SendEvent__level_finish(12, M::LevelFinishResultTypes::win, 37, 1, "quarrow_level_012", 15, 1,
                                   M::LevelFinishReasonTypes::win, 4, 3);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["records_per_event"] = static_cast<double>(p.observed - observedBefore) / n;
    state.counters["outbox_writes_per_event"] = static_cast<double>(p.metrica->SentBatches() - batchesBefore) / n;
}
BENCHMARK(BM_LevelFinishToOutboxObserver)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_BatchedSettingsEvent(benchmark::State& state) {
    Pipeline& p = Shared();
    p.metrica->SendEventsBuffer();
    const std::int64_t batchesBefore = p.metrica->SentBatches();
    std::int64_t writesOnWaitingEvents = 0;
    for (auto _ : state) {
        const std::size_t waitingBefore = p.metrica->PendingCount();
        const std::int64_t before = p.metrica->SentBatches();
        M::SendEvent__settings(M::SettingsTypes::sounds, M::SettingsStatus::on);
        // An event that stays in the buffer must not have written the outbox.
        if (p.metrica->PendingCount() > waitingBefore && p.metrica->SentBatches() != before) ++writesOnWaitingEvents;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["outbox_writes_per_event"] = static_cast<double>(p.metrica->SentBatches() - batchesBefore) / n;
    state.counters["writes_on_waiting_events"] = static_cast<double>(writesOnWaitingEvents);
}
BENCHMARK(BM_BatchedSettingsEvent)->Repetitions(10)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
