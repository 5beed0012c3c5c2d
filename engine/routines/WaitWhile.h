#pragma once

#include <utility>

#include "engine/routines/WaitBase.h"

namespace engine {

/// Waits while a condition holds.
template <class Pred>
class WaitWhile final : public WaitBase {
public:
    explicit WaitWhile(Pred pred) : mPred(std::move(pred)) {}
    bool Ready() override { return !static_cast<bool>(mPred()); }

private:
    Pred mPred;
};

}  // namespace engine
