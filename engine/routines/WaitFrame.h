#pragma once

#include "engine/routines/WaitBase.h"

namespace engine {

/// Waits one frame: the routine goes on in the next frame's routines pass.
class WaitFrame final : public WaitBase {
public:
    bool Ready() override { return mTests++ > 0; }

private:
    int mTests = 0;
};

}  // namespace engine
