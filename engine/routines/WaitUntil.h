#pragma once

#include <utility>

#include "engine/routines/WaitBase.h"

namespace engine {

/// Waits until a condition holds. Build the condition before the co_await (no capturing lambda
/// inside the co_await expression): `auto done = [this] { return mLoaded; }; co_await WaitUntil(done);`
template <class Pred>
class WaitUntil final : public WaitBase {
public:
    explicit WaitUntil(Pred pred) : mPred(std::move(pred)) {}
    bool Ready() override { return static_cast<bool>(mPred()); }

private:
    Pred mPred;
};

}  // namespace engine
