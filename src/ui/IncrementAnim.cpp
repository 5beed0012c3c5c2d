/*
 * Both public calls end in play, which resets position, text and colour and then runs one sequence
 * that moves and fades the counter side by side. A new call replaces the float in progress instead
 * of queueing behind it.
 */
#include "ui/IncrementAnim.h"

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UITweens.h"

namespace brenlow::ui {

void IncrementAnim::Awake() { mRt = dynamic_cast<engine::RectTransform*>(GetTransform()); }

void IncrementAnim::kill() {
    mSeq.Kill();
    mSeq = {};
}

void IncrementAnim::IncreaseAnim(int val) { play("+", val, plusColor); }

void IncrementAnim::DecreaseAnim(int val) { play("\u2212", val, minusColor); }

void IncrementAnim::play(const char* sign, int val, engine::Color color) {
    kill();
    GetGameObject()->SetActive(true);
    engine::RectTransform* rt = mRt.Get();
    engine::Text* text = counterText.Get();
    if (!rt || !text) return;
    rt->SetAnchoredPosition(startAnimPos);
    // The sign comes from the caller and the number loses its own, so DecreaseAnim(5) and
    // DecreaseAnim(-5) both show 5 behind a minus.
    text->SetText(sign + std::to_string(std::abs(val)));
    // Also restores the colour's own alpha, which the previous fade drove towards 0.
    text->color = color;
    mSeq = engine::Tweens::Sequence();
    mSeq.Append(engine::Tweens::To([rt] { return rt->AnchoredPosition(); }, [rt](engine::Vector2 v) { rt->SetAnchoredPosition(v); },
                                   endAnimPos, 1.2f)
                    .SetLink(rt->Id())
                    .SetEase(engine::Ease::OutSine))
        .Join(UITweens::Fade(text, 0.0f, 1.2f).SetEase(engine::Ease::InQuart))
        .SetLink(Id())
        .OnComplete([this] {
            mSeq = {};
            GetGameObject()->SetActive(false);
        });
}

}  // namespace brenlow::ui
