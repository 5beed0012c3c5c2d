#pragma once

#include "engine/routines/WaitBase.h"

namespace engine {

/// Waits for the next fixed step.
class WaitFixedStep final : public WaitBase {
public:
    bool Ready() override { return mTests++ > 0; }
    WaitKind Kind() const override { return WaitKind::FixedStep; }

private:
    int mTests = 0;
};

}  // namespace engine
