#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/RoutineHandle.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Transform;
}

namespace brenlow::game {

/// One hint marker: pops in when it becomes active, then twitches (turns by a step of its own, at a
/// pace of its own) until it is destroyed.
class HintPoint : public engine::Behaviour {
public:
    /// The part that is scaled and turned (the marker's picture).
    engine::Ref<engine::Transform> m_ScaleTr;

    /// The pop-in: from nothing to 1.2 in 0.2 s, then to 1 in 0.1 s.
    void ShowAnim();
    /// Starts the twitching on this marker.
    void StartIdleAnim();
    /// True while the marker twitches.
    bool IsTwitching() const { return mTwitch.IsRunning(); }
    /// The step angle the twitching turns by (0 until it has chosen one).
    float StepAngle() const { return mStepAngle; }
    /// Seconds between two steps (0 until it has chosen).
    double StepPeriod() const { return mPeriod; }

protected:
    void OnEnable() override { ShowAnim(); }
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    engine::Routine twitch();
    void kill();

    engine::SequenceRef mSeq;
    engine::RoutineHandle mTwitch;
    float mStepAngle = 0;
    double mPeriod = 0;
};

}  // namespace brenlow::game
