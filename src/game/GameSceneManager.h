#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/EventSource.h"
#include "engine/math/Math.h"
#include "game/IGameSceneManager.h"
#include "game/TopWrongColliderTries.h"

namespace engine {
class Camera;
class Collider2D;
class GameObject;
struct PointerEventData;
}  // namespace engine

namespace brenlow::ui {
class PointerDownElement;
}

namespace brenlow::game {

class GameItem;

/// The root of a level scene: sets the scene up for play (camera fit, item lists, hint points),
/// follows the pointer while a stroke is drawn, judges each stroke and counts wrong tries.
///
/// A stroke is what the drawing area reports: its down, every movement (drag) and its up, each with
/// the pointer's position. The scene reads no global input, so a stroke delivered through the
/// drawing area is judged the same whatever engine::Input says. It judges the line the player sees:
/// each report checks the whole straight piece from the previous report to it, so a fast swipe takes
/// every target its piece crosses and a jump across a gap outside the region leaves the region.
///
/// The drawing area reports strokes only while the scene takes them (CanInput): the line and the
/// cursor, which follow the same area, never draw a stroke the scene would not judge.
class GameSceneManager : public engine::Behaviour, public IGameSceneManager {
public:
    /// The game camera of the last scene set up.
    static engine::Ref<engine::Camera> GameCamera;

    /// The camera that renders the level (given to InitForGame).
    engine::Ref<engine::Camera> gameCamera;
    /// The picture's width in world units.
    int SceneWidth = 512;
    /// The picture's height in world units.
    int SceneHeight = 512;
    /// The layer with the playable items; active during play.
    engine::Ref<engine::GameObject> GameLayerGO;
    /// The layer shown once the level is solved; inactive during play.
    engine::Ref<engine::GameObject> AnimationLayerGO;
    /// The items of the game layer, each with a GameItem.
    std::vector<engine::Ref<engine::GameObject>> gameLayerItems;
    /// The items of the animation layer, each with a GameItem.
    std::vector<engine::Ref<engine::GameObject>> animationLayerItems;

    engine::Event<>& OnLevelCompleteEvent() override { return mOnLevelCompleteEvent; }
    engine::Event<>& OnStartDrawEvent() override { return mOnStartDrawEvent; }
    engine::Event<>& OnEndDrawEvent() override { return mOnEndDrawEvent; }
    engine::Event<>& OnWrongTryEvent() override { return mOnWrongTryEvent; }
    engine::Event<GameItem*>& OnTargetTouchedEvent() override { return mOnTargetTouchedEvent; }
    const WrongTryInfo& LastWrongTry() const override { return mLastWrongTry; }
    const std::vector<engine::Vector3>& HintPointsList() const override { return mHintPointsList; }
    int TopWrongColliderID() const override;
    int WrongTryCount() const override { return mWrongTryCount; }
    bool CanInput() const override { return mCanInput; }
    void SetCanInput(bool canInput) override;
    void InitForGame(engine::Camera* cam, ui::PointerDownElement* inputHandler) override;
    void DestroyScene() override;

    /// (SceneWidth, SceneHeight).
    engine::Vector2 SceneResolution() const { return {static_cast<float>(SceneWidth), static_cast<float>(SceneHeight)}; }
    /// The game camera's orthographic size (0 without a camera).
    float CameraOrtoSize() const;
    /// Per-target miss counts, in the order the targets were first missed.
    const std::vector<TopWrongColliderTries>& TopWrongColliderNames() const { return mTopWrongColliderNames; }
    /// The target spots found by the set-up, in list order (destroyed ones left out).
    std::vector<GameItem*> CollidersList() const;
    /// The allowed region found by the set-up (null before, or when the scene has none).
    GameItem* MainColliderItem() const;
    /// True while a stroke is in progress.
    bool StateDown() const { return mStateDown; }
    /// True when the stroke in progress has left the allowed region.
    bool WasOut() const { return mWasOut; }
    /// Targets touched by the stroke in progress, in touch order (destroyed ones left out).
    std::vector<GameItem*> CheckedColliders() const;
    /// Checks the piece of the stroke in progress from its last checked point to a pointer position
    /// (screen pixels) against the targets and the region, as every report does (the first report of
    /// a stroke checks its point alone); nothing while no stroke is in progress.
    void CheckDraw(engine::Vector2 screenPosition);
    /// The world point where the stroke in progress first left the allowed region (meaningful while WasOut()).
    engine::Vector2 ExitPoint() const { return mExitPoint; }

protected:
    void OnDestroy() override;

private:
    engine::Routine setupRoutine();
    void fitCamera();
    void OnInputDown(const engine::PointerEventData& pointer);
    void OnInputDrag(const engine::PointerEventData& pointer);
    void OnInputUp(const engine::PointerEventData& pointer);
    bool ownsStroke(const engine::PointerEventData& pointer) const;
    void endStroke();
    void resetStroke();
    void countMisses();
    void solved();
    void unsubscribeInput();
    void setAreaInteractable(bool on);

    engine::EventSource<> mOnLevelCompleteEvent;
    engine::EventSource<> mOnStartDrawEvent;
    engine::EventSource<> mOnEndDrawEvent;
    engine::EventSource<> mOnWrongTryEvent;
    engine::EventSource<GameItem*> mOnTargetTouchedEvent;

    bool mCanInput = false;
    // One entry per target spot; the collider and number are looked up once by the set-up, so a frame
    // of a stroke costs one containment test per target.
    struct Target {
        engine::Ref<GameItem> item;
        engine::Ref<engine::Collider2D> collider;
        int id = -1;           // the number read from the object's name
        bool touched = false;  // touched by the stroke in progress
    };
    std::vector<Target> mCollidersList;
    std::vector<std::size_t> mCheckedCollliders;  // indexes into mCollidersList, in touch order
    engine::Ref<engine::Collider2D> mMainCollider;
    engine::Ref<GameItem> mMainColliderItem;
    std::vector<engine::Vector3> mHintPointsList;
    bool mStateDown = false;
    int mStrokePointerId = 0;  // the pointer whose down started the stroke in progress
    bool mWasOut = false;
    engine::Vector2 mExitPoint{0, 0};
    // The world point the stroke in progress was last checked at; none before its first report.
    bool mHasLastPoint = false;
    engine::Vector2 mLastPoint{0, 0};
    // The targets one piece enters, with where along it: taken in the order the piece meets them.
    // Kept between reports (room for every target) so a report allocates nothing.
    std::vector<std::pair<float, std::size_t>> mEntered;
    WrongTryInfo mLastWrongTry;
    std::vector<TopWrongColliderTries> mTopWrongColliderNames;
    int mWrongTryCount = 0;
    engine::Ref<ui::PointerDownElement> mInputHandler;
    engine::EventConnection mDownConnection;
    engine::EventConnection mDragConnection;
    engine::EventConnection mUpConnection;
};

}  // namespace brenlow::game
