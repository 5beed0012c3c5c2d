// Tween update costs: (a) the steady-state frame the game runs (200 tweens + 125 four-step looping
// sequences), timed and with heap allocations counted; (b) the cost per tweened float value, side by
// side with Debian's libtweeny in the same run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#if __has_include(<tweeny/tweeny.h>)
#include <tweeny/tweeny.h>
#define QUARROW_HAVE_TWEENY 1
#else
#define QUARROW_HAVE_TWEENY 0
#endif

#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

struct GameLikeScene {
    std::vector<float> floats = std::vector<float>(200, 0.0f);
    std::vector<Vector3> positions = std::vector<Vector3>(125, Vector3(0));
    std::vector<Color> colors = std::vector<Color>(125, Color{});
    std::vector<float> scales = std::vector<float>(125, 1.0f);
    int callbacks = 0;

    // 200 endless tweens of the kinds the interface runs (fades, fills, pulses) and 125 endless
    // sequences of four steps each (move, joined fade, scale, callback), as hint and idle animations do.
    void Build() {
        Tweens::Clear();
        Tweens::Reserve(200 + 4 * 125, 125);
        for (int i = 0; i < 200; ++i) {
            float* f = &floats[static_cast<std::size_t>(i)];
            Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 0.5f + 0.01f * static_cast<float>(i % 50))
                .SetEase(i % 2 ? Ease::OutQuad : Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
        }
        for (int i = 0; i < 125; ++i) {
            Vector3* p = &positions[static_cast<std::size_t>(i)];
            Color* c = &colors[static_cast<std::size_t>(i)];
            float* s = &scales[static_cast<std::size_t>(i)];
            Tweens::Sequence()
                .Append(Tweens::To([p] { return *p; }, [p](Vector3 v) { *p = v; }, Vector3(20, 0, 0), 0.8f)
                            .SetEase(Ease::InSine))
                .Join(Tweens::ToAlpha([c] { return *c; }, [c](Color v) { *c = v; }, 0.5f, 0.2f))
                .Append(Tweens::To([s] { return *s; }, [s](float v) { *s = v; }, 0.7f, 0.6f).SetEase(Ease::OutBack))
                .AppendCallback([this] { ++callbacks; })
                .SetLoops(-1, (i % 2) ? LoopType::Yoyo : LoopType::Restart);
        }
        // Let every tween start (start values read, buffers filled) before measuring.
        for (int i = 0; i < 10; ++i) Tweens::Update(kFrame, kFrame);
    }
};

void BM_SteadyFrame_200Tweens_125Sequences(benchmark::State& state) {
    GameLikeScene scene;
    scene.Build();
    // A fixed few hundred frames outside the timing loop, allocations counted.
    constexpr int kFrames = 300;
    const long long before = bench::AllocationCounter::Count();
    for (int i = 0; i < kFrames; ++i) Tweens::Update(kFrame, kFrame);
    const long long counted = bench::AllocationCounter::Count() - before;
    if (Tweens::Stats().activeTweens != 200 || Tweens::Stats().activeSequences != 125) {
        state.SkipWithError("tweens ended during the measurement");
        return;
    }
    const long long loopBefore = bench::AllocationCounter::Count();
    for (auto _ : state) {
        Tweens::Update(kFrame, kFrame);
        benchmark::ClobberMemory();
    }
    const long long loopAllocs = bench::AllocationCounter::Count() - loopBefore;
    state.counters["allocs_per_frame_300"] = static_cast<double>(counted) / kFrames;
    state.counters["allocs_per_frame_loop"] =
        static_cast<double>(loopAllocs) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    if (counted != 0 || loopAllocs != 0) state.SkipWithError("steady-state tween updates allocated on the heap");
    benchmark::DoNotOptimize(scene.callbacks);
    Tweens::Clear();
}
BENCHMARK(BM_SteadyFrame_200Tweens_125Sequences)->Unit(benchmark::kMicrosecond);

constexpr int kValues = 1000;

// Best nanoseconds per tweened value seen for each side over all runs (and repetitions), for the ratio
// printed at the end; the best run is the one least disturbed by other work on the machine.
double gOursNs = 0;
double gTheirsNs = 0;

void KeepBest(double& best, double ns) {
    if (best == 0 || ns < best) best = ns;
}

void BM_PerValue_Ours(benchmark::State& state) {
    Tweens::Clear();
    Tweens::Reserve(kValues, 0);
    std::vector<float> values(kValues, 0.0f);
    for (int i = 0; i < kValues; ++i) {
        float* f = &values[static_cast<std::size_t>(i)];
        // Long enough never to end during the run, so both sides do only interpolation work.
        Tweens::To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, 1.0e6f).SetEase(Ease::Linear);
    }
    Tweens::Update(kFrame, kFrame);
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Tweens::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    double per = ns / static_cast<double>(state.iterations()) / kValues;
    if (state.iterations() >= 100) KeepBest(gOursNs, per);
    state.counters["ns_per_value"] = per;
    Tweens::Clear();
}
BENCHMARK(BM_PerValue_Ours)->Unit(benchmark::kMicrosecond);

#if QUARROW_HAVE_TWEENY
void BM_PerValue_Tweeny(benchmark::State& state) {
    std::vector<float> values(kValues, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kValues);
    for (int i = 0; i < kValues; ++i)
        tweens.push_back(tweeny::from(0.0f).to(1.0f).during(1000000000).via(tweeny::easing::linear));
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) values[static_cast<std::size_t>(i)] = tweens[static_cast<std::size_t>(i)].step(16);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    double per = ns / static_cast<double>(state.iterations()) / kValues;
    if (state.iterations() >= 100) KeepBest(gTheirsNs, per);
    state.counters["ns_per_value"] = per;
}
BENCHMARK(BM_PerValue_Tweeny)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#if QUARROW_HAVE_TWEENY
    if (gOursNs > 0 && gTheirsNs > 0) {
        double ratio = gOursNs / gTheirsNs;
        std::printf("per tweened value (best run of each): ours %.2f ns, libtweeny %.2f ns, ratio %.2f (target at most 0.60): %s\n",
                    gOursNs, gTheirsNs, ratio, ratio <= 0.6 ? "ok" : "OVER");
    }
#else
    std::printf("libtweeny-dev is not installed (no <tweeny/tweeny.h>): the side-by-side comparison is skipped\n");
#endif
    return 0;
}
