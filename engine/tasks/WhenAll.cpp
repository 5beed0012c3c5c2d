#include "engine/tasks/WhenAll.h"

#include <cstddef>
#include <string>
#include <utility>

namespace engine {

namespace {

// Book-keeping shared by the hooks of one WhenAll; it holds only the combined task, never the inputs.
struct WhenAllProgress {
    std::shared_ptr<TaskState<void>> combined;
    std::size_t remaining = 0;
    std::size_t firstFaulted = SIZE_MAX;
    std::string error;
    bool anyCanceled = false;

    void Note(std::size_t index, const TaskStateBase* state) {
        const TaskStatus status = state ? state->Status() : TaskStatus::Canceled;
        if (status == TaskStatus::Faulted && index < firstFaulted) {
            firstFaulted = index;
            error = state->Error();
        }
        if (status == TaskStatus::Canceled) anyCanceled = true;
        Release();
    }

    void Release() {
        if (--remaining > 0) return;
        if (firstFaulted != SIZE_MAX) {
            combined->Complete(TaskStatus::Faulted, std::move(error));
        } else if (anyCanceled) {
            combined->Complete(TaskStatus::Canceled);
        } else {
            combined->SetResult();
        }
    }
};

}  // namespace

Task<void> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states) {
    auto progress = std::make_shared<WhenAllProgress>();
    progress->combined = std::make_shared<TaskState<void>>();
    Task<void> combined(progress->combined);
    if (states.empty()) {
        progress->combined->SetResult();
        return combined;
    }
    // One extra count held by this function, so inputs completed already cannot finish the combined
    // task before every hook is attached.
    progress->remaining = states.size() + 1;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!states[i]) {
            progress->Note(i, nullptr);
            continue;
        }
        states[i]->AddHook([progress, i](TaskStateBase& done) { progress->Note(i, &done); });
    }
    progress->Release();
    return combined;
}

}  // namespace engine
