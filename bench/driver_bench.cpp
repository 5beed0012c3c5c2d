// The scenario driver's RecordEvent: one events.jsonl line for a call an SDK stand-in delivered, for
// parameter objects of N members (a typical event has about ten; a stored late event can hold
// thousands), written as the stand-ins write them. The time per member must not grow with N.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ScenarioDriver.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/json/ParamMap.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

namespace {

std::string ParamsOf(int members) {
    engine::ParamMap params;
    for (int i = 0; i < members; ++i) {
        if (i % 3 == 0) params.Set("key_" + std::to_string(i), i);
        else if (i % 3 == 1) params.Set("key_" + std::to_string(i), "value \"" + std::to_string(i) + "\"");
        else params.Set("key_" + std::to_string(i), i % 2 == 0);
    }
    return params.ToJson();
}

void BM_RecordEvent(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const fs::path dir = fs::temp_directory_path() / ("quarrow-driver-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string params = ParamsOf(static_cast<int>(state.range(0)));
    {
        engine::HeadlessBackend backend;
        quarrow::ScenarioDriver driver(backend, dir.string(), quarrow::ScenarioHooks{}, quarrow::ScenarioDriver::RunState{});
        for (auto _ : state) driver.RecordEvent("appmetrica", "event", "level_finish", params);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(params.size()));
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_RecordEvent)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
