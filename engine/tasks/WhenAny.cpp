#include "engine/tasks/WhenAny.h"

#include <utility>

#include "engine/log/Log.h"

namespace engine {

Task<std::size_t> WhenAnyStates(std::vector<std::shared_ptr<TaskStateBase>> states) {
    if (states.empty()) {
        Log::Error("WhenAny called with no tasks");
        return Task<std::size_t>::FromError("WhenAny called with no tasks");
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!states[i] || states[i]->IsCompleted()) return Task<std::size_t>::FromResult(i);
    }
    auto combined = std::make_shared<TaskState<std::size_t>>();
    // The hooks hold only the combined state; late finishers find it completed and change nothing.
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i]->AddHook([combined, i](TaskStateBase&) { combined->SetResult(i); });
    return Task<std::size_t>(std::move(combined));
}

}  // namespace engine
