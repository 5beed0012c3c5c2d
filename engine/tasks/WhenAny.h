#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

/// The combined task of WhenAny over untyped states (engine internals; a null state counts as completed).
Task<std::size_t> WhenAnyStates(std::vector<std::shared_ptr<TaskStateBase>> states);

/// A task that succeeds with the index of the first task in `tasks` to complete, in whatever way it
/// completed (check that task's status). If some have completed already, the lowest such index comes
/// back at once. An empty list gives a Faulted task and an error line.
template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
    std::vector<std::shared_ptr<TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const Task<T>& t : tasks) states.push_back(t.State());
    return WhenAnyStates(std::move(states));
}

/// WhenAny over tasks of any result types (the index is the argument position).
template <class... Ts>
Task<std::size_t> WhenAny(const Task<Ts>&... tasks) {
    return WhenAnyStates(std::vector<std::shared_ptr<TaskStateBase>>{tasks.State()...});
}

}  // namespace engine
