/*
 * Drives one frame as a fixed sequence of hook passes and World passes over a single
 * function-local state. RunFrame advances Time first, because the fixed-step loop feeds on the
 * resulting delta, and leaves deferred destroys and the pending scene load for last. RunFrames and
 * RunSeconds repeat it with 1/60 s steps.
 */
#include "engine/core/FrameLoop.h"

#include <array>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct HookEntry {
    FrameLoop::Hook hook;
    void* context;
};

struct LoopState {
    std::array<std::vector<HookEntry>, static_cast<std::size_t>(FramePhase::Count)> hooks;
    bool inFrame = false;
    FramePhase phase = FramePhase::Count;
    double fixedAccumulator = 0;
};

LoopState& L() {
    static LoopState state;
    return state;
}

void RunHooks(FramePhase phase) {
    LoopState& l = L();
    l.phase = phase;
    // The list is held by reference and its size is read again on each turn, so a hook added to
    // this same phase still runs in this pass.
    const auto& list = l.hooks[static_cast<std::size_t>(phase)];
    // Hooks are registered at start-up; index access keeps a hook that adds another safe.
    for (std::size_t i = 0; i < list.size(); ++i) list[i].hook(list[i].context);
    l.phase = FramePhase::Count;
}

// At most this many fixed steps run in one frame, so a long stall cannot spiral.
constexpr int kMaxFixedStepsPerFrame = 8;

}  // namespace

void FrameLoop::RunFrame(double unscaledSeconds) {
    LoopState& l = L();
    l.inFrame = true;
    Time::BeginFrame(unscaledSeconds);
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Network);
    World::RunStarts();

    // Time left over is carried to the next frame: with a fixed step of 0.02 s, a delta of 0.05 s
    // runs two steps and keeps 0.01 s.
    l.fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    while (l.fixedAccumulator >= Time::FixedDeltaTime() && steps < kMaxFixedStepsPerFrame) {
        l.fixedAccumulator -= Time::FixedDeltaTime();
        Time::AdvanceFixedStep();
        World::RunFixedUpdate();
        RunHooks(FramePhase::AfterFixedStep);
        ++steps;
    }
    // Reaching the cap drops the remaining backlog, so simulated time falls behind instead of
    // burdening later frames.
    if (steps == kMaxFixedStepsPerFrame) l.fixedAccumulator = 0;

    World::RunUpdate();
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tasks);
    RunHooks(FramePhase::Tweens);
    World::RunLateUpdate();
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    World::RunDeferredDestroys();
    SceneManager::ProcessPendingLoad();
    l.inFrame = false;
}

void FrameLoop::RunFrames(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) RunFrame(1.0 / 60.0);
}

void FrameLoop::RunSeconds(double seconds) {
    // The small margin absorbs rounding, so one second ends after 60 frames even if their sum
    // lands just under 1.0.
    const double end = Time::UnscaledTime() + seconds - 1e-9;
    while (Time::UnscaledTime() < end) RunFrame(1.0 / 60.0);
}

void FrameLoop::AddHook(FramePhase phase, Hook hook, void* context) {
    auto& list = L().hooks[static_cast<std::size_t>(phase)];
    // The hook and context pair is the key; one function with two contexts makes two entries.
    for (const HookEntry& e : list) {
        if (e.hook == hook && e.context == context) return;
    }
    list.push_back({hook, context});
}

void FrameLoop::RemoveHook(FramePhase phase, Hook hook, void* context) {
    auto& list = L().hooks[static_cast<std::size_t>(phase)];
    std::erase_if(list, [&](const HookEntry& e) { return e.hook == hook && e.context == context; });
}

void FrameLoop::Reset() { L().fixedAccumulator = 0; }

bool FrameLoop::InFrame() { return L().inFrame; }

FramePhase FrameLoop::CurrentPhase() { return L().phase; }

}  // namespace engine
