#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brenlow::game {

/// The ab_group_main events of the cohort assignment. They are raised while the game state starts,
/// before the event pipeline has started, so they are kept in order here and handed over as they are.
class CohortEvents {
public:
    CohortEvents() = delete;
    /// What happened to a group entry.
    enum class Action { Add, Remove };
    /// Queues one event (group and cohort joined as "group:cohort").
    static void Send(Action action, const std::string& name);
    /// The queued events, oldest first, emptying the queue.
    static std::vector<std::pair<Action, std::string>> TakePending();
};

}  // namespace brenlow::game
