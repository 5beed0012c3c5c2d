#pragma once

namespace engine {

/// Points in a frame where engine modules hook in. A frame runs, in this order:
/// time advance → Input → Network → Start of new components → fixed steps (FixedUpdate, then
/// AfterFixedStep, per step) → Update → Routines → Tasks → Tweens → LateUpdate → Render →
/// EndOfFrame → deferred destroys.
enum class FramePhase { Input, Network, AfterFixedStep, Routines, Tasks, Tweens, Render, EndOfFrame, Count };

}  // namespace engine
