/*
 * Moves a card between two anchored positions, either in one jump or by a linear tween. Both ways
 * first kill the move held in mSeq, so two moves never write the position at the same time. The
 * rectangle is looked up on first use and then kept in mRT.
 */
#include "ui/SettingsSlidePanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace brenlow::ui {

void SettingsSlidePanel::Awake() { rect(); }

engine::RectTransform* SettingsSlidePanel::rect() {
    // Also asked before the card wakes: the panel places it while the canvas is still being built.
    if (!mRT) mRT = dynamic_cast<engine::RectTransform*>(GetTransform());
    return mRT.Get();
}

void SettingsSlidePanel::place(engine::Vector2 pos) {
    mSeq.Kill();
    if (engine::RectTransform* rt = rect()) rt->SetAnchoredPosition(pos);
}

void SettingsSlidePanel::HideImmediate() { place(hidePos); }

void SettingsSlidePanel::ShowImmediate() { place(showPos); }

void SettingsSlidePanel::ShowAnim(float dur, Action complete) { MoveAnim(showPos, dur, std::move(complete)); }

void SettingsSlidePanel::HideAnim(float dur, Action complete) { MoveAnim(hidePos, dur, std::move(complete)); }

void SettingsSlidePanel::MoveAnim(engine::Vector2 endPos, float dur, Action complete) {
    mSeq.Kill();
    engine::RectTransform* rt = rect();
    // With no rectangle there is nothing to slide, but the callback still runs, before this call
    // returns, so a caller waiting for the end is not left waiting.
    if (!rt) {
        if (complete) complete();
        return;
    }
    mSeq = engine::Tweens::Sequence();
    // The getter and setter hold a bare pointer to the rectangle, so the tween is linked to the
    // rectangle's id, and the sequence around it to this component's.
    mSeq.Append(engine::Tweens::To([rt] { return rt->AnchoredPosition(); }, [rt](engine::Vector2 p) { rt->SetAnchoredPosition(p); },
                                   endPos, dur)
                    .SetEase(engine::Ease::Linear)
                    .SetLink(rt->Id()))
        .SetLink(Id())
        .OnComplete([complete = std::move(complete)] {
            if (complete) complete();
        });
}

void SettingsSlidePanel::OnDisable() { mSeq.Kill(); }

void SettingsSlidePanel::OnDestroy() { mSeq.Kill(); }

}  // namespace brenlow::ui
