#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenRef.h"
#include "game/ItemTypes.h"

namespace engine {
class Camera;
class Collider2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace brenlow::game {

/// One item of a level scene: its role, name and hint order, and the hint blink of its picture.
class GameItem : public engine::Behaviour {
public:
    /// The item's role (set by the content).
    ItemTypes itemType = ItemTypes::Game;
    /// The item's name (set by the content).
    std::string itemName;
    /// The order of a hint point along the route; -1 for other items.
    int hintPointId = -1;

    /// The item's role.
    ItemTypes CurType() const { return itemType; }
    /// The item's name.
    const std::string& ItemName() const { return itemName; }
    /// The hint order.
    int HintPointId() const { return hintPointId; }
    /// The region or target collider found by Init (null for other items or before Init).
    engine::Collider2D* ItemCollider() const;
    /// The sprite renderer on the item, looked up on first use (null when there is none).
    engine::SpriteRenderer* SRComp();
    /// The picture of the item's renderer (null without one).
    std::shared_ptr<engine::Sprite> CurrentSprite();
    /// The item's position as seen through the main (interface) camera, computed by Init.
    engine::Vector3 WorldSpacePos() const { return mUICamWorldPos; }

    /// Keeps the game camera, computes WorldSpacePos and finds the collider of a region or target.
    void Init(engine::Camera* gameCam);
    /// Blinks the picture: alpha from 1 to 0 in 0.7 s and back, without end.
    void StartHintAnim();
    /// Stops the blink and shows the picture fully.
    void StopHintAnim();

protected:
    void OnDisable() override { kill(); }
    void OnDestroy() override { kill(); }

private:
    void kill();
    void setAlpha(float alpha);

    engine::Ref<engine::SpriteRenderer> mSR;
    bool mSRLooked = false;
    engine::SequenceRef mSeq;
    engine::Ref<engine::Camera> mGameCam;
    engine::Vector3 mUICamWorldPos{0, 0, 0};
    engine::Ref<engine::Collider2D> mCollider;
};

}  // namespace brenlow::game
