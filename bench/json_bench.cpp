// Parsing is linear: an object of N members through the engine's parser and into a parameter map (a
// stored late event), per member, for N from 1,000 to 200,000; and writing a preferences object of
// N rows. The time per member must not grow with N.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/json/JsonRecord.h"
#include "engine/json/ParamMap.h"
#include "engine/log/Log.h"

namespace {

std::string ObjectOf(int members) {
    std::string text = "{";
    for (int i = 0; i < members; ++i) {
        if (i) text += ',';
        text += "\"key_" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

void BM_ParseObject(benchmark::State& state) {
    const std::string text = ObjectOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonRecord::Parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseObject)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ParamMapFromJson(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string text = ObjectOf(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParamMap::FromJson(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParamMapFromJson)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_WriteObjectOfRows(benchmark::State& state) {
    for (auto _ : state) {
        engine::OrderedJson prefs = engine::OrderedJson::object();
        for (int i = 0; i < state.range(0); ++i) engine::JsonRecord::AppendMember(prefs, "row_" + std::to_string(i), "value");
        benchmark::DoNotOptimize(prefs.dump(2));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteObjectOfRows)->Arg(1000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
