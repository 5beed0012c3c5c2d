// Product events through the whole pipeline to the analytics SDK stand-in and its outbox observer:
// a level_finish (sent at once: one outbox write per event) and a settings event (batched: the
// outbox is written once per 7 reports, never on the frame of a waiting one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/YandexAppMetrciaManager.h"
#include "analytics/gameevents/YandexAppMetricaLifeCycleModule.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/tasks/TaskScheduler.h"
#include "sdk/appmetrica/DesktopAppMetrica.h"
#include "sdk/delivery/ReportQueue.h"

namespace fs = std::filesystem;
using namespace brenlow::analytics::gameevents;
using M = GameEventsAnalyticsManager;

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Pipeline {
    fs::path dir;
    std::shared_ptr<sdk::DesktopAppMetrica> metrica;
    std::int64_t observed = 0;

    Pipeline() {
        engine::Log::SetConsoleEnabled(false);
        engine::EngineModules::InstallRoutines();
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

// One report into the durable queue: the only disk work a report costs on its frame (a commit into the
// write-ahead log; the sync to the disk happens on the queue's checkpoint thread).
void BM_ReportQueueAdd(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("quarrow-queue-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        sdk::ReportQueue queue("bench");
        std::vector<sdk::ReportQueue::Report> left;
        queue.Open((dir / "queue.sqlite").string(), 1000, 0, left);
        const std::string body =
            R"({"ticks":639000000000000000,"call":"report_event","event":"settings","params":{"type":"sounds","status":"on","ab_group_main":"ratepopupshowlevel_group:b"}})";
        std::int64_t last = 0;
        for (auto _ : state) {
            last = queue.Add(body);
            if (last % 500 == 0) queue.RemoveThrough(last);  // as batches go out
        }
        benchmark::DoNotOptimize(last);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ReportQueueAdd)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// 10,000 events posted before the pipeline has started (they wait in its queue), then the pipeline
// starts and the queue drains through the sink into the SDK, its durable queue and its outbox, frame by
// frame, with the log written to a file as the game writes it: the longest of those frames, the frames it
// took, and the pipeline's own log file.
void BM_TenThousandQueuedEventsDrain(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("quarrow-drain-bench-" + std::to_string(::getpid()));
    double longest = 0, frames = 0, total = 0;
    std::vector<double> longestPerRun, longestCpuPerRun;
    engine::Log::SetConsoleEnabled(false);
    engine::EngineModules::InstallRoutines();
    engine::TaskScheduler::Install();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::Log::SetFileSink((dir / "log.txt").string());
        auto metrica = std::make_shared<sdk::DesktopAppMetrica>((dir / "outbox.jsonl").string());
        YandexAppMetricaLifeCycleModule::SetInstance(metrica);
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
        engine::FrameLoop::RunFrames(2);
        for (int i = 0; i < 10000; ++i) {
            M::SendEvent__level_finish(12, M::LevelFinishResultTypes::win, 37, 1, "quarrow_level_012", 15, 1,
                                       M::LevelFinishReasonTypes::win, 4, 3);
        }
        state.ResumeTiming();
        manager->InitService(engine::CancellationToken::None);
        double worst = 0, worstCpu = 0;
        int n = 0;
        const auto start = std::chrono::steady_clock::now();
        while ((manager->QueuedCount() > 0 || !manager->IsInited()) && n < 100000) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadCpuMs();
            engine::FrameLoop::RunFrame(1.0 / 60.0);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            worstCpu = std::max(worstCpu, ThreadCpuMs() - c0);
            ++n;
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        longestPerRun.push_back(worst);
        longestCpuPerRun.push_back(worstCpu);
        longest = std::max(longest, worst);
        frames += n;
        engine::World::Clear();
        engine::Log::SetFileSink("");
        YandexAppMetricaLifeCycleModule::ResetForTests();
        metrica.reset();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
    std::sort(longestPerRun.begin(), longestPerRun.end());
    const double runs = static_cast<double>(state.iterations());
    state.counters["longest_frame_median_ms"] = longestPerRun[longestPerRun.size() / 2];
    state.counters["longest_frame_min_ms"] = longestPerRun.front();
    state.counters["longest_frame_max_ms"] = longestPerRun.back();
    // The same frames in the game thread's own CPU time: what the frame costs without the time a loaded
    // machine takes the thread off its core.
    std::sort(longestCpuPerRun.begin(), longestCpuPerRun.end());
    state.counters["longest_frame_cpu_median_ms"] = longestCpuPerRun[longestCpuPerRun.size() / 2];
    state.counters["longest_frame_cpu_max_ms"] = longestCpuPerRun.back();
    state.counters["frames_to_drain"] = frames / runs;
    state.counters["drain_ms"] = total / runs;
}
BENCHMARK(BM_TenThousandQueuedEventsDrain)->Iterations(3)->Unit(benchmark::kMillisecond);

// A burst of 10,000 reports handed to the SDK before it is activated (the queue then keeps the newest
// 1,000): the per-report cost of accepting a report, durably.
void BM_TenThousandReportsAccepted(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("quarrow-burst-bench-" + std::to_string(::getpid()));
    engine::ParamMap p;
    p.Set("type", "sounds");
    p.Set("status", "on");
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        auto metrica = std::make_unique<sdk::DesktopAppMetrica>((dir / "outbox.jsonl").string());
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) metrica->ReportEvent("settings", p);
        state.PauseTiming();
        metrica.reset();
        state.ResumeTiming();
    }
    state.counters["us_per_report"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_TenThousandReportsAccepted)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
