/*
 * Animates the tutorial caption by scale, with one sequence handle shared by showing and hiding.
 * Both Show overloads drop the running sequence, wake and place the object, then hand over to pop,
 * which grows it from nothing; Hide shrinks it from whatever scale it has reached. Each new call
 * therefore replaces the animation before it.
 */
#include "game/TutorInfoText.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace brenlow::game {

using engine::Ease;
namespace Tw = engine::Tweens;

void TutorInfoText::Awake() {
    mInfoText = GetGameObject()->GetComponentInChildren<engine::Text>(true);
    mRt = dynamic_cast<engine::RectTransform*>(GetTransform());
}

void TutorInfoText::kill() {
    mSeq.Kill();
    mSeq = {};
}

std::string TutorInfoText::ShownText() const {
    const engine::Text* t = mInfoText.Get();
    return t ? t->text : std::string();
}

void TutorInfoText::Show(const std::string& text, engine::Vector2 localPos, engine::Vector2 shiftPos,
                         std::function<void()> complete) {
    kill();
    GetGameObject()->SetActive(true);
    const engine::Vector2 at = localPos + shiftPos;
    GetTransform()->SetLocalPosition({at.x, at.y, 0});
    pop(text, std::move(complete));
}

void TutorInfoText::Show(const std::string& text, std::function<void()> complete) {
    kill();
    // Waking comes first: the caption is built inactive, and Awake fills mRt and mInfoText, which
    // the next steps read.
    GetGameObject()->SetActive(true);
    if (engine::RectTransform* rt = mRt.Get()) rt->SetAnchoredPosition({0, 0});
    pop(text, std::move(complete));
}

void TutorInfoText::pop(const std::string& text, std::function<void()> complete) {
    if (engine::Text* t = mInfoText.Get()) t->SetText(text);
    engine::Transform* tr = GetTransform();
    tr->SetLocalScale({0, 0, 0});
    mSeq = Tw::Sequence();
    mSeq.Append(Tw::Scale(tr, 1.0f, 0.3f).SetEase(Ease::OutBack))
        .SetLink(Id())
        .OnComplete([this, complete = std::move(complete)] {
            // The handle is cleared before the callback, so a callback that calls Show or Hide
            // keeps the sequence it has just started.
            mSeq = {};
            if (complete) complete();
        });
}

void TutorInfoText::Hide(std::function<void()> complete) {
    kill();
    mSeq = Tw::Sequence();
    mSeq.Append(Tw::Scale(GetTransform(), 0.0f, 0.2f).SetEase(Ease::InSine))
        .SetLink(Id())
        .OnComplete([this, complete = std::move(complete)] {
            mSeq = {};
            if (complete) complete();
            GetGameObject()->SetActive(false);
        });
}

}  // namespace brenlow::game
