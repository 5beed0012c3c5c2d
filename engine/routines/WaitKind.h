#pragma once

namespace engine {

/// When the scheduler looks at a suspended routine again.
enum class WaitKind {
    Poll,        // tested once per frame in the routines phase
    FixedStep,   // resumed after the next fixed step
    EndOfFrame,  // resumed at the end of the frame
};

}  // namespace engine
