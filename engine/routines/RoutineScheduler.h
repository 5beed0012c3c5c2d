#pragma once

#include <cstddef>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace engine {

class Behaviour;

/// Runs every routine: resumes each once per frame when its wait is over. Routines hosted by a
/// behaviour stop when it is destroyed or its object deactivated; detached routines run to their end.
class RoutineScheduler {
public:
    /// Hooks the scheduler into the frame loop (routines, fixed-step and end-of-frame phases).
    static void Install();
    /// Starts a routine on a host (null: detached); it runs at once up to its first wait.
    static RoutineHandle Start(Behaviour* host, Routine routine);
    /// Starts a routine that belongs to no object.
    static RoutineHandle StartDetached(Routine routine) { return Start(nullptr, std::move(routine)); }
    /// Stops a routine (nothing happens when it already ended).
    static void Stop(const RoutineHandle& handle);
    /// Stops every routine hosted by `host`.
    static void StopAllHostedBy(Behaviour* host);
    /// Stops every routine (tests and shutdown).
    static void StopAll();
    /// True while the routine runs.
    static bool IsRunning(const RoutineHandle& handle);
    /// Number of running routines.
    static std::size_t RunningCount();

    /// Resumes routines whose per-frame wait is over (the frame loop calls this).
    static void RunPollPhase();
    /// Resumes routines waiting for a fixed step.
    static void RunFixedPhase();
    /// Resumes routines waiting for the end of the frame.
    static void RunEndOfFramePhase();
};

}  // namespace engine
