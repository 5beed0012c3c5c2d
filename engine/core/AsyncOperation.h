#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Something that finishes later (a scene load, a bundle load). Completion is reported once.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;
    /// True once finished (successfully or not).
    bool IsDone() const { return mDone; }
    /// Progress 0..1; 1 only when done.
    float Progress() const { return mDone ? 1.0f : mProgress; }
    /// Calls `callback` when done (at once if already done).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    /// Reports progress (clamped below 1; completion sets 1).
    void SetProgress(float progress);
    /// Marks the operation done and calls the completion callbacks; later calls are ignored.
    void Complete();

private:
    bool mDone = false;
    float mProgress = 0;
    std::vector<std::function<void(AsyncOperation&)>> mCallbacks;
};

}  // namespace engine
