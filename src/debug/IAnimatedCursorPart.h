#pragma once

#include "debug/CursorStates.h"

namespace brenlow::debug {

/// A part of the animated cursor that follows its state.
class IAnimatedCursorPart {
public:
    virtual ~IAnimatedCursorPart() = default;
    /// Moves the part into `state`.
    virtual void SetState(CursorStates state) = 0;
};

}  // namespace brenlow::debug
