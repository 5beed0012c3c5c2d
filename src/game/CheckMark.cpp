/*
 * Builds the pop-up as one tween sequence held in mSeq, which each replay kills and rebuilds; the
 * sprite is optional, and without it only the scale is animated.
 */
#include "game/CheckMark.h"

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

void CheckMark::Kill() {
    mSeq.Kill();
    mSeq = {};
}

void CheckMark::ShowAnim() {
    Kill();
    engine::Transform* tr = GetTransform();
    engine::SpriteRenderer* sr = imgSpr.Get();
    if (sr) sr->color.a = 0;
    tr->SetLocalScale({1.3f, 1.3f, 1.3f});
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::Scale(tr, 1.0f, 0.5f).SetEase(engine::Ease::OutBack));
    // A joined tween starts together with the last appended one, so this fade covers 0 to 0.3 s of
    // the 0 to 0.5 s scale, and the second pair starts at 0.7 s.
    if (sr) mSeq.Join(FadeSprite(sr, 1.0f, 0.3f).SetEase(engine::Ease::Linear));
    mSeq.AppendInterval(0.2f);
    mSeq.Append(engine::Tweens::Scale(tr, 0.0f, 0.5f).SetEase(engine::Ease::InBack));
    if (sr) mSeq.Join(FadeSprite(sr, 0.0f, 0.5f).SetEase(engine::Ease::Linear));
    mSeq.SetLink(Id()).OnComplete([this] {
        // Emptied first, because going inactive leads to OnDisable and Kill, which then have no
        // sequence left to stop.
        mSeq = {};
        GetGameObject()->SetActive(false);
    });
}

}  // namespace brenlow::game
