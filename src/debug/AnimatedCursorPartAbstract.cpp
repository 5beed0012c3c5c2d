/*
 * Calls a hook only on a real change; the first Idle does nothing, being the initial state.
 */
#include "debug/AnimatedCursorPartAbstract.h"

namespace brenlow::debug {

void AnimatedCursorPartAbstract::SetState(CursorStates state) {
    if (state == mCurState || state == CursorStates::Up) return;
    mCurState = state;
    if (state == CursorStates::Down) {
        StateDown();
    } else {
        StateIdle();
    }
}

}  // namespace brenlow::debug
