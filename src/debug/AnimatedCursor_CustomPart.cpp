/*
 * Runs one sequence per state change, with the tweens of all its pictures joined so that they play
 * side by side.
 */
#include "debug/AnimatedCursor_CustomPart.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::debug {

void AnimatedCursor_CustomPart::Animate(const std::vector<StateData>& states) {
    // Stopped first, or the old move would go on writing to the same pictures as the new one.
    mSeq.Kill();
    mSeq = engine::Tweens::Sequence();
    for (const StateData& s : states) {
        engine::RectTransform* rt = s.ObjectRT.Get();
        if (!rt) continue;
        const engine::Vector2 to{s.AnchoredPos.x, s.AnchoredPos.y};
        // The lambdas hold a raw pointer, so the tween is linked to the picture's id.
        mSeq.Join(engine::Tweens::To([rt] { return rt->AnchoredPosition(); }, [rt](engine::Vector2 v) { rt->SetAnchoredPosition(v); },
                                     to, s.AnimDur)
                      .SetLink(rt->Id())
                      .SetEase(engine::Ease::InSine));
        mSeq.Join(engine::Tweens::LocalRotate(rt, s.Rotation, s.AnimDur).SetEase(engine::Ease::InSine));
        mSeq.Join(engine::Tweens::Scale(rt, s.Scale, s.AnimDur).SetEase(engine::Ease::InSine));
    }
    mSeq.Play();
}

}  // namespace brenlow::debug
