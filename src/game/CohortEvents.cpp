/*
 * Holds the events in one function-local static queue, built on first use; Send appends to it, and
 * TakePending moves the whole content out to the caller.
 */
#include "game/CohortEvents.h"

namespace brenlow::game {

namespace {
std::vector<std::pair<CohortEvents::Action, std::string>>& Queue() {
    static std::vector<std::pair<CohortEvents::Action, std::string>> queue;
    return queue;
}
}  // namespace

void CohortEvents::Send(Action action, const std::string& name) { Queue().emplace_back(action, name); }

std::vector<std::pair<CohortEvents::Action, std::string>> CohortEvents::TakePending() {
    auto out = std::move(Queue());
    Queue().clear();
    return out;
}

}  // namespace brenlow::game
