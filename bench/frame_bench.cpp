// One headless frame of the engine core with a busy scene: 500 idle objects, 50 routines waiting frame by
// frame, 200 looping tweens and 125 four-step looping sequences. Reports the time per frame and the heap
// allocations per frame in the steady state (they must be zero).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Builds one scene that lives for the whole process and times single fixed steps of the frame loop
// over it. The objects, routines and tweens are set up and run in before the measuring starts, so
// the timed loop does nothing but advance them. The heap counter is read on either side of that
// loop, and the difference is divided by the frames run.
class Idle : public Behaviour {
public:
    float value = 0;
    int ticks = 0;

    Routine Pulse() {
        for (;;) {
            ++ticks;
            co_await WaitFrame();
            co_await WaitSeconds(0.05);
        }
    }

protected:
    void Update() override { value += 0.001f; }
};

struct Scene {
    std::vector<Idle*> idle;
    // One float per tween: 0 to 199 for the single tweens, 200 to 699 for the sequence steps. The
    // tweens hold raw pointers into this buffer, so it must not be resized once they exist.
    std::vector<float> values = std::vector<float>(200 + 125 * 4, 0.0f);
};

Scene* Build() {
    static Scene* scene = nullptr;
    // The benchmark function runs more than once, for calibration and repetitions; building again
    // would stack a second load on the first.
    if (scene) return scene;
    scene = new Scene();
    Log::SetConsoleEnabled(false);
    EngineModules::InstallAll();
    Tweens::Install();
    Tweens::Reserve(200 + 125 * 4, 125);
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 500; ++i) {
        // Every tenth object has no parent, giving 50 at the top level and 450 under root.
        GameObject* go = GameObject::Create("idle", i % 10 == 0 ? nullptr : root->GetTransform());
        scene->idle.push_back(go->AddComponent<Idle>());
    }
    for (int i = 0; i < 50; ++i) scene->idle[static_cast<std::size_t>(i)]->StartRoutine(scene->idle[static_cast<std::size_t>(i)]->Pulse());
    float* v = scene->values.data();
    for (int i = 0; i < 200; ++i) {
        float* p = v + i;
        // Durations run from 0.5 to 0.99 s, so the loops don't all turn on the same frame.
        Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.5f + 0.01f * static_cast<float>(i % 50))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (int s = 0; s < 125; ++s) {
        SequenceRef seq = Tweens::Sequence();
        for (int k = 0; k < 4; ++k) {
            // Step k of sequence s has its own slot: s = 124, k = 3 gives 200 + 496 + 3 = 699, the
            // last one.
            float* p = v + 200 + s * 4 + k;
            seq.Append(Tweens::To([p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 0.1f + 0.05f * static_cast<float>(k)));
        }
        seq.SetLoops(-1, LoopType::Restart);
    }
    FrameLoop::RunFrames(120);  // everyone started, pools warm
    return scene;
}

void BM_BusyFrame(benchmark::State& state) {
    Scene* scene = Build();
    long long frames = 0;
    const long long before = bench::AllocationCounter::Count();
    for (auto _ : state) {
        FrameLoop::RunFrame(1.0 / 60.0);
        ++frames;
    }
    // Taken before the counters are filled in, because adding entries to that map allocates too.
    const long long allocations = bench::AllocationCounter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["routines"] = static_cast<double>(RoutineScheduler::RunningCount());
    benchmark::DoNotOptimize(scene->values.data());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
