/*
 * Creates a task whose state the scheduler's timer list completes during a pump.
 */
#include "engine/tasks/Delay.h"

#include <memory>
#include <utility>

#include "engine/tasks/TaskScheduler.h"

namespace engine {

Task<void> Delay(double seconds, CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
    // Negated so that NaN, which fails every ordered comparison, finishes here too.
    if (!(seconds > 0)) return Task<void>::FromResult();
    auto state = std::make_shared<TaskState<void>>();
    TaskScheduler::AddTimer(TaskScheduler::Now() + seconds, state, std::move(token));
    return Task<void>(std::move(state));
}

}  // namespace engine
