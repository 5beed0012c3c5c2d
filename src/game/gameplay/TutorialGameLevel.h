#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace brenlow::game {
class TutorialGameUI;
}

namespace brenlow::game::gameplay {

/// The tutorial of a tutorial level: a pointing hand (the world object "TutorialHand") fades in at the
/// first hint point, slides through the others in order, fades out and starts again, until the level
/// ends. It hides while a finger is down and starts over from the first point when the finger lifts.
/// On the first of a run of tutorial levels the overlay also shows the caption `captionKey`, in the hint
/// prompt's place, which tutorial levels below 10 leave free (from 10 on the prompt shows, so no caption).
///
/// The hand's picture is drawn with its fingertip on the route, and sized as a fraction of the view of
/// the camera tagged "GameCamera" (the main camera when none is tagged), so it looks the same on every
/// level whatever the camera fit. A level without hint points, or a missing hand picture, shows no hand
/// and logs one line; the level plays as usual.
class TutorialGameLevel : public engine::Behaviour {
public:
    /// The tag of the camera that renders level scenes.
    static constexpr const char* GameCameraTag = "GameCamera";
    /// The name of the hand object (scenarios count it).
    static constexpr const char* HandName = "TutorialHand";

    /// Seconds of one pass over the route: each move between two points takes duration / points.
    float duration = 1;
    /// The hand's picture under assets/ui (a setting).
    std::string handPicture = "icons/hand_pointer";
    /// The fingertip in the picture, as a fraction of its size from the bottom-left (58, 10 of 128×128).
    engine::Vector2 handPivot{58.0f / 128.0f, 1.0f - 10.0f / 128.0f};
    /// The hand's height as a fraction of the game camera's view height.
    float handViewHeight = 0.085f;
    /// Sorting order of the hand among world renderers (over the level and its hint markers).
    int handSortingOrder = 60;
    /// The tutorial overlay that shows the caption (optional).
    engine::Ref<TutorialGameUI> tutorUI;
    /// The caption's localisation key, shown on the first of a run of tutorial levels below 10.
    std::string captionKey = "key_tutorial_draw";

    /// Begins the tutorial of the current level with its hint points (world positions in route order).
    void StartTutorForLevel(const std::vector<engine::Vector3>& positions);
    /// Shows `captionKey` through the overlay for the rest of the level (hidden by EndTutorial).
    void ShowCaption();
    /// Starts (or restarts from the first point) the hand animation; nothing once the tutorial ended.
    void StartAnim();
    /// Stops the hand animation and hides the hand (while a finger is down).
    void StopAnim();
    /// Same as StartAnim.
    void ContinueTutor() { StartAnim(); }
    /// Same as StopAnim.
    void StopTutorial() { StopAnim(); }
    /// Ends the level's tutorial: the hand is destroyed and the caption hidden.
    void EndTutorial();
    /// Kills the hand animation without completing it.
    void Kill();

    /// True while a tutorial runs on the current level.
    bool TutorIsStarted() const { return mTutorIsStarted; }
    /// The hand of the current level, or null.
    engine::GameObject* HandGO() const;
    /// The route of the current level.
    const std::vector<engine::Vector3>& Positions() const { return mPositions; }
    /// Seconds of one loop of the hand: 0.3 s fade-in, the moves, 1 s fade-out.
    float LoopSeconds() const;

protected:
    void OnDisable() override { Kill(); }
    void OnDestroy() override;

private:
    engine::GameObject* createHand();
    void destroyHand();

    engine::Ref<engine::GameObject> mHandGO;
    engine::SequenceRef mSeq;
    bool mTutorIsStarted = false;
    bool mCaptionShown = false;
    std::vector<engine::Vector3> mPositions;
};

}  // namespace brenlow::game::gameplay
