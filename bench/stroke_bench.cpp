// What a frame costs while the player draws, and whether steady frames touch the heap: the whole game is
// started headless on level 2 and every frame is drawn as the window draws it. A stroke runs back and
// forth along the level's route, one new line point a frame; its frames are timed at 50 points and at
// 2,000 points. Heap allocations are counted on the game's thread (everything that ends in malloc: the
// game, the engine, SDL and the picture and font libraries) over steady frames at rest and while drawing.
//
// QUARROW_ALLOC_TRACE=1 prints the call stack of every allocation of the counted frames to stderr.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/RenderPipeline.h"
#include "support/AllocationCounter.h"
#include "support/GameStage.h"

using namespace engine;

namespace {

struct Stage {
    bench::GameStage game;
    std::vector<Vector2> route;  // screen points, back and forth along the level's route, 1 a frame
    std::size_t next = 0;
    std::string error;

    bool Init() {
        if (!game.Start(2)) return (error = "level 2 did not start"), false;
        RenderPipeline::SetRenderEveryFrame(true);
        const std::vector<Vector2> hint = game.Hooks().solveStroke();
        if (hint.size() < 2) return (error = "level 2 has no route"), false;
        // 6 pixels a frame: more than the line's least distance between points, so every frame adds one.
        std::vector<Vector2> forth;
        for (std::size_t i = 1; i < hint.size(); ++i) {
            const Vector2 a = hint[i - 1], b = hint[i];
            const int n = std::max(1, int(std::ceil(glm::length(b - a) / 6.0f)));
            for (int k = 0; k < n; ++k) forth.push_back(a + (b - a) * (float(k) / float(n)));
        }
        route = forth;
        route.insert(route.end(), forth.rbegin(), forth.rend());
        for (int i = 0; i < 60; ++i) Frame();  // at rest, caches warm
        return true;
    }
    void Frame() { game.Backend().RunFrame(1.0 / 60.0); }
    void Press() {
        next = 0;
        Input::QueuePointer(route[0], true);
        Frame();
    }
    void Move() {
        next = (next + 1) % route.size();
        Input::QueuePointer(route[next], true);
        Frame();
    }
    // Lifted after a last move off the allowed region (the screen's corner), so the stroke is a wrong
    // try and the level stays.
    bool Lift() {
        Input::QueuePointer({2, 2}, true);
        Frame();
        Input::QueuePointer({2, 2}, false);
        Frame();
        for (int i = 0; i < 30; ++i) Frame();
        if (game.Hooks().currentLevel() == 2 && game.Hooks().levelAcceptsStrokes()) return true;
        error = "the level did not stay after a stroke";
        return false;
    }
};

Stage* gStage = nullptr;

Stage* Get() {
    if (!gStage) {
        gStage = new Stage();
        if (!gStage->Init()) std::fprintf(stderr, "stroke_bench: %s\n", gStage->error.c_str());
    }
    return gStage;
}

bool Ready(benchmark::State& state) {
    if (Get()->error.empty()) return true;
    state.SkipWithError(Get()->error.c_str());
    return false;
}

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread SpreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

// Frames of a stroke of `points` line points: each timed frame adds one point; the stroke is lifted and
// drawn again every 20 frames so the length stays near `points`.
std::vector<double> StrokeFrames(int points, int samples) {
    Stage& s = *Get();
    std::vector<double> ms;
    while (int(ms.size()) < samples) {
        s.Press();
        for (int i = 2; i < points; ++i) s.Move();
        for (int i = 0; i < 20 && int(ms.size()) < samples; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            s.Move();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        if (!s.Lift()) break;
    }
    return ms;
}

void BM_StrokeFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    const int points = int(state.range(0));
    std::vector<double> all;
    for (auto _ : state) {
        const std::vector<double> ms = StrokeFrames(points, 20);
        all.insert(all.end(), ms.begin(), ms.end());
    }
    if (!Ready(state) || all.empty()) return;
    const Spread sp = SpreadOf(all);
    state.counters["frame_median_ms"] = sp.median;
    state.counters["frame_min_ms"] = sp.min;
    state.counters["frame_max_ms"] = sp.max;
}
BENCHMARK(BM_StrokeFrame)->Arg(50)->Arg(2000)->Iterations(5)->Unit(benchmark::kMillisecond);

// Both lengths alternately, so they see the same machine load; the ratio of the medians.
void BM_StrokeLengthRatio(benchmark::State& state) {
    if (!Ready(state)) return;
    std::vector<double> shortMs, longMs;
    for (auto _ : state) {
        const std::vector<double> a = StrokeFrames(50, 20), b = StrokeFrames(2000, 20);
        shortMs.insert(shortMs.end(), a.begin(), a.end());
        longMs.insert(longMs.end(), b.begin(), b.end());
    }
    if (!Ready(state) || shortMs.empty() || longMs.empty()) return;
    const Spread s = SpreadOf(shortMs), l = SpreadOf(longMs);
    state.counters["p50_median_ms"] = s.median;
    state.counters["p50_min_ms"] = s.min;
    state.counters["p50_max_ms"] = s.max;
    state.counters["p2000_median_ms"] = l.median;
    state.counters["p2000_min_ms"] = l.min;
    state.counters["p2000_max_ms"] = l.max;
    state.counters["ratio"] = l.median / s.median;
}
BENCHMARK(BM_StrokeLengthRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

// Allocations of each frame `step` runs: the mean, how many frames allocated at all, and the most in one.
template <class Step>
void CountAllocations(benchmark::State& state, Step step) {
    long long frames = 0, total = 0, allocating = 0, most = 0;
    bench::AllocationCounter::Tracing(true);
    for (auto _ : state) {
        const long long before = bench::AllocationCounter::Count();
        step();
        const long long n = bench::AllocationCounter::Count() - before;
        total += n;
        allocating += n > 0 ? 1 : 0;
        most = std::max(most, n);
        ++frames;
    }
    bench::AllocationCounter::Tracing(false);
    state.counters["allocs_per_frame"] = double(total) / double(frames);
    state.counters["frames_allocating"] = double(allocating);
    state.counters["most_in_a_frame"] = double(most);
}

// Heap allocations per steady frame at rest on the level, every frame drawn as the window draws it.
void BM_AllocationsIdleFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Stage& s = *Get();
    for (int i = 0; i < 60; ++i) s.Frame();
    CountAllocations(state, [&s] { s.Frame(); });
}
BENCHMARK(BM_AllocationsIdleFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same while a stroke grows by a point a frame (the stroke already long, so its buffers have grown).
void BM_AllocationsDrawingFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Stage& s = *Get();
    s.Press();
    for (int i = 0; i < 400; ++i) s.Move();
    CountAllocations(state, [&s] { s.Move(); });
    s.Lift();
}
BENCHMARK(BM_AllocationsDrawingFrame)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gStage && gStage->error.empty()) gStage->game.Stop();
    return 0;
}
