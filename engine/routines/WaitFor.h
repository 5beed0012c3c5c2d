#pragma once

#include <memory>

#include "engine/routines/WaitBase.h"

namespace engine {

/// Waits for an asynchronous operation: anything with IsDone() or IsCompleted() (scene and bundle
/// loads, web requests, tasks). Holds a shared pointer or a plain pointer; the caller keeps a plain one alive.
template <class Op>
class WaitFor final : public WaitBase {
public:
    explicit WaitFor(std::shared_ptr<Op> op) : mShared(std::move(op)), mOp(mShared.get()) {}
    explicit WaitFor(const Op& op) : mOp(&op) {}
    bool Ready() override {
        if (!mOp) return true;
        if constexpr (requires(const Op& o) { o.IsDone(); }) {
            return mOp->IsDone();
        } else {
            return mOp->IsCompleted();
        }
    }

private:
    std::shared_ptr<Op> mShared;
    const Op* mOp;
};

}  // namespace engine
