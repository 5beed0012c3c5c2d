#pragma once

#include "debug/IAnimatedCursorPart.h"
#include "engine/core/Behaviour.h"

namespace brenlow::debug {

/// A cursor part that keeps its state and calls StateIdle or StateDown when it changes (Up is ignored).
class AnimatedCursorPartAbstract : public engine::Behaviour, public IAnimatedCursorPart {
public:
    void SetState(CursorStates state) override;
    /// The state it is in.
    CursorStates CurrentState() const { return mCurState; }

protected:
    /// Entered Idle.
    virtual void StateIdle() {}
    /// Entered Down.
    virtual void StateDown() {}

private:
    CursorStates mCurState = CursorStates::Idle;
};

}  // namespace brenlow::debug
