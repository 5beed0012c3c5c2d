#pragma once

#include <memory>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

/// The combined task of WhenAll over untyped states (engine internals; a null state counts as Canceled).
Task<void> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states);

/// A task that completes once every task in `tasks` has: Faulted (with the error of the first faulted
/// task in list order) if any faulted, else Canceled if any was canceled, else Succeeded. An empty
/// list, or a list that has completed already, gives a task that has completed already.
template <class T>
Task<void> WhenAll(const std::vector<Task<T>>& tasks) {
    std::vector<std::shared_ptr<TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const Task<T>& t : tasks) states.push_back(t.State());
    return WhenAllStates(std::move(states));
}

/// WhenAll over tasks of any result types.
template <class... Ts>
Task<void> WhenAll(const Task<Ts>&... tasks) {
    return WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>>{tasks.State()...});
}

}  // namespace engine
