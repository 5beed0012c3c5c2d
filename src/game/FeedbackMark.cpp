/*
 * Plays a one-shot pop, hold and fade on a sprite as one tween sequence. ShowAt either restarts an
 * active mark or activates a sleeping one, whose OnEnable calls Play. When the sequence completes,
 * the object deactivates itself, ready for the next ShowAt.
 */
#include "game/FeedbackMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace brenlow::game {

namespace {

engine::TweenRef FadeSprite(engine::SpriteRenderer* sr, float alpha, float duration) {
    return engine::Tweens::ToAlpha([sr] { return sr->color; }, [sr](engine::Color c) { sr->color = c; }, alpha, duration)
        .SetLink(sr->Id());
}

}  // namespace

void FeedbackMark::ShowAt(engine::Vector3 worldPos) {
    GetTransform()->SetPosition(worldPos);
    // Becoming active plays it; an active mark starts over.
    if (GetGameObject()->ActiveSelf()) {
        Play();
    } else {
        GetGameObject()->SetActive(true);
    }
}

void FeedbackMark::Kill() {
    mSeq.Kill();
    mSeq = {};
}

void FeedbackMark::Play() {
    Kill();
    engine::Transform* tr = GetTransform();
    engine::SpriteRenderer* sr = imgSpr.Get();
    // Alpha and scale are reset first because a restart may come mid-fade and the tweens run from
    // the current values.
    if (sr) sr->color.a = 0;
    tr->SetLocalScale({popFrom, popFrom, popFrom});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::Scale(tr, 1.0f, popTime).SetEase(engine::Ease::OutBack));
    if (sr) mSeq.Join(FadeSprite(sr, 1.0f, popTime).SetEase(engine::Ease::Linear));
    if (hold > 0) mSeq.AppendInterval(hold);
    mSeq.Append(engine::Tweens::Scale(tr, endScale, fadeTime).SetEase(engine::Ease::OutSine));
    if (sr) mSeq.Join(FadeSprite(sr, 0.0f, fadeTime).SetEase(engine::Ease::InSine));
    mSeq.SetLink(Id()).OnComplete([this] {
        // The handle is emptied before deactivation, since that calls OnDisable and so Kill, which
        // then finds nothing to stop.
        mSeq = {};
        GetGameObject()->SetActive(false);
    });
}

}  // namespace brenlow::game
