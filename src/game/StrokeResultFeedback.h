#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/math/Color.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace brenlow::game {

class CheckMarksPool;
class DrawLineMouseDrag;
class FeedbackMark;
class GameItem;
class IGameSceneManager;

/// Tells the player what the stroke did, on the level scene it is attached to: a target the stroke
/// touches lights up with a small check mark (and the pop sound); a stroke judged wrong turns its line
/// the error colour and fades it out, marks the point where it left the region with a cross, and pulses
/// a ring around every target it missed (and plays the wrong sound). Colour is never the only cue: the
/// check, the cross and the ring are shapes. A new stroke takes the marks of the last one away.
class StrokeResultFeedback : public engine::Behaviour {
public:
    /// The stroke line.
    engine::Ref<DrawLineMouseDrag> line;
    /// Makes the small check marks on touched targets.
    engine::Ref<CheckMarksPool> checkMarks;
    /// The cross where a wrong stroke left the region.
    engine::Ref<FeedbackMark> exitMark;
    /// The ring that pulses around a missed target (inactive; copied as needed and reused).
    engine::Ref<engine::GameObject> missPulseTemplate;
    /// The colour of a wrong stroke's line (the house error colour).
    engine::Color errorColor{0.949f, 0.420f, 0.420f, 1};
    /// Seconds a wrong stroke's line takes to fade out.
    float lineFadeSeconds = 0.4f;

    /// Follows `scene` from now on (its touches, wrong tries and stroke starts), dropping the scene
    /// followed before and every mark it left; null follows nothing.
    void Attach(IGameSceneManager* scene);
    /// Stops following the scene and takes every mark away.
    void Detach() { Attach(nullptr); }
    /// Takes the marks of the last stroke away (check marks, the cross, the rings).
    void Clear();
    /// The rings made so far (each reused by later wrong tries), in the order made.
    const std::vector<engine::Ref<FeedbackMark>>& MissPulses() const { return mPulses; }

protected:
    void OnDestroy() override;

private:
    void onStartDraw();
    void onTargetTouched(GameItem* target);
    void onWrongTry();
    FeedbackMark* pulse(std::size_t index);

    engine::Ref<engine::Component> mScene;
    std::vector<engine::Ref<FeedbackMark>> mPulses;
    engine::EventConnection mStartConnection;
    engine::EventConnection mTouchConnection;
    engine::EventConnection mWrongConnection;
};

}  // namespace brenlow::game
