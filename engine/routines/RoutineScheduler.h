#pragma once

#include <cstddef>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/routines/RoutineHostId.h"

namespace engine {

/// Runs every routine: resumes each once per frame when its wait is over. A routine's host is only a
/// key here (RoutineHostId): the behaviour that hosts routines stops them when it is destroyed or its
/// object deactivated; detached routines run to their end. The scheduler stands below the objects and
/// the frame loop: the engine's module installer hooks the Run…Phase functions into the frame.
class RoutineScheduler {
public:
    /// Starts a routine on a host (null: detached); it runs at once up to its first wait.
    static RoutineHandle Start(RoutineHostId host, Routine routine);
    /// Starts a routine that belongs to no object.
    static RoutineHandle StartDetached(Routine routine) { return Start(RoutineHostId(), std::move(routine)); }
    /// Stops a routine (nothing happens when it already ended).
    static void Stop(const RoutineHandle& handle);
    /// Stops every routine hosted by `host` (nothing for the null host).
    static void StopAllHostedBy(RoutineHostId host);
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
