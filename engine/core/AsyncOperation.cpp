#include "engine/core/AsyncOperation.h"

#include <algorithm>

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (mDone) {
        callback(*this);
        return;
    }
    mCallbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    if (mDone) return;
    mProgress = std::clamp(progress, mProgress, 0.999f);
}

void AsyncOperation::Complete() {
    if (mDone) return;
    // A callback may drop the last owner of the operation; the rest still get a live one.
    const std::shared_ptr<AsyncOperation> keep = weak_from_this().lock();
    mDone = true;
    auto callbacks = std::move(mCallbacks);
    mCallbacks.clear();
    for (auto& cb : callbacks) cb(*this);
}

}  // namespace engine
