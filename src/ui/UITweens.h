#pragma once
// Tween shortcuts for interface components. Each is linked to the component it moves, so it dies
// silently when that component is destroyed and never touches a dead object.

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace brenlow::ui::UITweens {

/// Fades the alpha of a graphic's colour (the other channels are kept).
inline engine::TweenRef Fade(engine::Graphic* g, float endAlpha, float duration) {
    return engine::Tweens::ToAlpha([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, endAlpha, duration)
        .SetLink(g->Id());
}

/// Fades a canvas group's alpha.
inline engine::TweenRef Fade(engine::CanvasGroup* cg, float endAlpha, float duration) {
    return engine::Tweens::To([cg] { return cg->alpha; }, [cg](float v) { cg->SetAlpha(v); }, endAlpha, duration)
        .SetLink(cg->Id());
}

/// Moves the anchored x of a rect transform.
inline engine::TweenRef AnchorPosX(engine::RectTransform* rt, float endX, float duration) {
    return engine::Tweens::To([rt] { return rt->AnchoredPosition().x; },
                              [rt](float v) { rt->SetAnchoredPosition({v, rt->AnchoredPosition().y}); }, endX, duration)
        .SetLink(rt->Id());
}

/// Moves the anchored y of a rect transform.
inline engine::TweenRef AnchorPosY(engine::RectTransform* rt, float endY, float duration) {
    return engine::Tweens::To([rt] { return rt->AnchoredPosition().y; },
                              [rt](float v) { rt->SetAnchoredPosition({rt->AnchoredPosition().x, v}); }, endY, duration)
        .SetLink(rt->Id());
}

/// Moves a slider's value.
inline engine::TweenRef Value(engine::Slider* s, float endValue, float duration) {
    return engine::Tweens::To([s] { return s->Value(); }, [s](float v) { s->SetValue(v); }, endValue, duration)
        .SetLink(s->Id());
}

}  // namespace brenlow::ui::UITweens
