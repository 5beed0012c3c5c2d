/*
 * Plays an endless tap gesture: the hand swells and presses, the finger bends, and a ring spreads
 * from the touch. ShowAnim puts everything into one looping sequence, and resetCircle returns the
 * ring to its hidden starting state both before the first pass and at the end of each.
 */
#include "game/TutorHand.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITweens.h"

namespace brenlow {

using engine::Ease;
namespace Tw = engine::Tweens;

void TutorHand::Awake() { mRT = dynamic_cast<engine::RectTransform*>(GetTransform()); }

void TutorHand::resetSeq() {
    mSeq.Kill();
    mSeq = {};
}

void TutorHand::resetCircle() {
    engine::RectTransform* circle = circleRT.Get();
    if (!circle) return;
    circle->SetLocalScale({1, 1, 1});
    if (auto* img = circle->GetGameObject()->GetComponent<engine::Image>()) img->SetAlpha(1);
    circle->GetGameObject()->SetActive(false);
}

void TutorHand::ShowAnim() {
    resetSeq();
    GetGameObject()->SetActive(true);
    engine::RectTransform* hand = handRT.Get();
    engine::RectTransform* finger = fingerRT.Get();
    engine::RectTransform* circle = circleRT.Get();
    if (finger) finger->SetLocalEulerAngles({0, 0, 0});
    resetCircle();
    // With a part missing the hand is still shown, only without movement.
    if (!hand || !finger || !circle) return;

    engine::Image* ring = circle->GetGameObject()->GetComponent<engine::Image>();
    mSeq = Tw::Sequence();
    // One pass lasts 0.3 + 0.2 + 0.8 = 1.3 s; joined tweens run beside the last appended one.
    mSeq.Append(Tw::Scale(hand, 1.05f, 0.3f).SetEase(Ease::Linear))
        .Append(Tw::Scale(hand, 0.9f, 0.2f).SetEase(Ease::Linear))
        .Join(Tw::LocalRotate(finger, {55, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([circle] { circle->GetGameObject()->SetActive(true); })
        .Append(Tw::Scale(circle, 1.5f, 0.8f).SetEase(Ease::Linear));
    if (ring) mSeq.Join(ui::UITweens::Fade(ring, 0.0f, 0.8f).SetEase(Ease::Linear));
    // The finger straightens in the first 0.3 s of the ring's 0.8 s.
    mSeq.Join(Tw::LocalRotate(finger, {0, 0, 0}, 0.3f).SetEase(Ease::Linear))
        .Join(Tw::Scale(hand, 1.0f, 0.8f).SetEase(Ease::Linear))
        .AppendCallback([this] { resetCircle(); })
        .SetLoops(-1, engine::LoopType::Restart)
        .SetLink(Id());
}

// The ring may stop half spread; the next ShowAnim resets it.
void TutorHand::Hide() {
    resetSeq();
    GetGameObject()->SetActive(false);
}

}  // namespace brenlow
