#pragma once

#include <vector>

#include "debug/AnimatedCursorPartAbstract.h"
#include "debug/StateData.h"
#include "engine/tween/TweenRef.h"

namespace brenlow::debug {

/// A cursor part that moves, turns and scales its pictures into each state's places together, with
/// the InSine ease; a new state's move replaces the running one.
class AnimatedCursor_CustomPart : public AnimatedCursorPartAbstract {
public:
    /// The pictures' places at rest.
    std::vector<StateData> StateDataIdle;
    /// The pictures' places while pressed.
    std::vector<StateData> StateDataDown;

    /// True while a move runs.
    bool Animating() const { return mSeq.IsActive(); }

protected:
    void StateIdle() override { Animate(StateDataIdle); }
    void StateDown() override { Animate(StateDataDown); }
    void OnDisable() override { mSeq.Kill(); }
    void OnDestroy() override { mSeq.Kill(); }

private:
    void Animate(const std::vector<StateData>& states);

    engine::SequenceRef mSeq;
};

}  // namespace brenlow::debug
