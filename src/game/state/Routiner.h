#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "game/state/RoutinerInstance.h"

namespace brenlow::game {

/// Runs work that must outlive the screens and scene objects that start it.
class Routiner {
public:
    Routiner() = delete;
    /// Runs `routine` on a new hidden host that survives scene changes and goes away when the routine
    /// ends. The reference reads as null once the work is over (possibly already on return).
    static engine::Ref<RoutinerInstance> StartRoutine(engine::Routine routine);
};

}  // namespace brenlow::game
