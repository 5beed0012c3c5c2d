/*
 * Sets up one item of a level and blinks its picture as a hint. Init records where the item
 * appears through the main camera and, for the two collider roles, finds its collider. The blink
 * is an endless sequence held in mSeq; starting, stopping and disabling all kill the current one,
 * so at most one runs per item.
 */
#include "game/GameItem.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace brenlow::game {

engine::SpriteRenderer* GameItem::SRComp() {
    if (!mSRLooked) {
        mSR = GetComponent<engine::SpriteRenderer>();
        // The flag also remembers a failed search, so a renderer added later is not found.
        mSRLooked = true;
    }
    return mSR.Get();
}

engine::Collider2D* GameItem::ItemCollider() const { return mCollider.Get(); }

std::shared_ptr<engine::Sprite> GameItem::CurrentSprite() {
    engine::SpriteRenderer* sr = SRComp();
    return sr ? sr->sprite : nullptr;
}

void GameItem::Init(engine::Camera* gameCam) {
    mGameCam = gameCam;
    const engine::Vector3 world = GetTransform()->Position();
    engine::Camera* uiCam = engine::Camera::Main();
    // Without both cameras there is nothing to project through; the item's own position stands in.
    mUICamWorldPos = (gameCam && uiCam) ? uiCam->ScreenToWorldPoint(gameCam->WorldToScreenPoint(world)) : world;
    if (itemType == ItemTypes::MainCollider || itemType == ItemTypes::GameCollider) {
        mCollider = GetComponent<engine::Collider2D>();
    }
}

void GameItem::setAlpha(float alpha) {
    if (engine::SpriteRenderer* sr = SRComp()) sr->color.a = alpha;
}

void GameItem::kill() {
    mSeq.Kill();
    mSeq = {};
}

void GameItem::StartHintAnim() {
    kill();
    engine::SpriteRenderer* sr = SRComp();
    if (!sr) return;
    // Yoyo plays between the starting alpha and 0, so a blink cut short must be put back to 1
    // first.
    setAlpha(1);
    engine::Ref<engine::SpriteRenderer> target(sr);
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::ToAlpha([target] { return target->color; },
                                        [target](engine::Color c) { target->color = c; }, 0.0f, 0.7f)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(sr->Id()));
    mSeq.SetLoops(-1, engine::LoopType::Yoyo).SetLink(Id());
}

void GameItem::StopHintAnim() {
    kill();
    setAlpha(1);
}

}  // namespace brenlow::game
