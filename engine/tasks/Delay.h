#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace engine {

/// A task that succeeds at the first pump at which `seconds` have passed on the scheduler's time
/// source (Time::RealtimeSinceStartup unless set otherwise). A token canceled while it waits makes it
/// Canceled at the next pump; a token canceled already makes it Canceled at once. Zero, negative or
/// NaN seconds succeed at once; infinite seconds wait for the token alone. Waiting allocates nothing
/// per frame.
Task<void> Delay(double seconds, CancellationToken token = CancellationToken::None);

}  // namespace engine
