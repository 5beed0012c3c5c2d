#pragma once

#include "engine/routines/WaitBase.h"

namespace engine {

/// Waits for the end of the current frame (after rendering).
class WaitEndOfFrame final : public WaitBase {
public:
    bool Ready() override { return mTests++ > 0; }
    WaitKind Kind() const override { return WaitKind::EndOfFrame; }

private:
    int mTests = 0;
};

}  // namespace engine
