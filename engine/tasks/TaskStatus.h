#pragma once

namespace engine {

/// Where a task stands: running until it completes, then exactly one of the three final states.
enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

}  // namespace engine
