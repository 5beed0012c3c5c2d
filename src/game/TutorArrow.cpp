/*
 * Runs the arrow on two separate sequences: mSeq scales the whole arrow in and out, and mIdleSeq
 * moves the picture inside it up and down until stopped. Each public show or hide call kills both
 * before starting, so two animations never compete for the same transform. ShowArrow starts the
 * idle bounce only after its pop-in ends, while ShowAndHide puts its bounces into mSeq itself.
 */
#include "game/TutorArrow.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITweens.h"

namespace brenlow::game {

using engine::Ease;
namespace Tw = engine::Tweens;
namespace UT = ui::UITweens;

void TutorArrow::Awake() { mRt = dynamic_cast<engine::RectTransform*>(GetTransform()); }

void TutorArrow::killIdle() {
    mIdleSeq.Kill();
    mIdleSeq = {};
}

void TutorArrow::kill() {
    mSeq.Kill();
    mSeq = {};
    killIdle();
}

void TutorArrow::ShowAndHide() {
    kill();
    GetGameObject()->SetActive(true);
    engine::Transform* t = GetTransform();
    t->SetLocalScale({0, 0, 0});
    engine::RectTransform* img = imgRt.Get();
    if (!img) return;
    img->SetAnchoredPosition({0, kRestY});
    mSeq = Tw::Sequence();
    mSeq.Append(Tw::Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack));
    // Each pass takes 1 s, up to 0 and back to kRestY, so the whole run is 0.3 + 3 × 1 + 0.3 = 3.6
    // s.
    for (int i = 0; i < 3; ++i) {
        mSeq.Append(UT::AnchorPosY(img, 0, 0.5f).SetEase(Ease::InCubic))
            .Append(UT::AnchorPosY(img, kRestY, 0.5f).SetEase(Ease::OutCubic));
    }
    mSeq.Append(Tw::Scale(t, 0.0f, 0.3f).SetEase(Ease::InBack))
        .SetLink(Id())
        .OnComplete([this] {
            // Dropped before deactivating, because that leads to OnDisable, which calls kill.
            mSeq = {};
            GetGameObject()->SetActive(false);
        });
}

void TutorArrow::ShowArrow(engine::Vector2 anchoredPos, engine::Vector2 shiftPos, engine::Vector3 scale,
                           engine::Vector3 rotation, std::function<void()> complete) {
    kill();
    GetGameObject()->SetActive(true);
    engine::Transform* t = GetTransform();
    const engine::Vector2 at = anchoredPos + shiftPos;
    t->SetLocalPosition({at.x, at.y, 0});
    // Starts from zero so the tween below grows the arrow to the requested scale.
    t->SetLocalScale({0, 0, 0});
    t->SetLocalEulerAngles(rotation);
    if (engine::RectTransform* img = imgRt.Get()) img->SetAnchoredPosition({0, kRestY});
    mSeq = Tw::Sequence();
    mSeq.Append(Tw::Scale(t, scale, 0.3f).SetEase(Ease::OutBack))
        .SetLink(Id())
        .OnComplete([this, complete = std::move(complete)] {
            mSeq = {};
            // The callback runs before the bounce starts and may deactivate the arrow, which
            // startIdle checks for.
            if (complete) complete();
            startIdle();
        });
}

void TutorArrow::startIdle() {
    killIdle();
    engine::RectTransform* img = imgRt.Get();
    if (!img || !GetGameObject()->ActiveInHierarchy()) return;
    img->SetAnchoredPosition({0, kRestY});
    mIdleSeq = Tw::Sequence();
    // One 0.5 s leg played forwards and backwards without end, so a full bounce takes 1 s.
    mIdleSeq.Append(UT::AnchorPosY(img, 0, 0.5f).SetEase(Ease::InCubic))
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(Id());
}

void TutorArrow::HideArrow(std::function<void()> complete) {
    kill();
    mSeq = Tw::Sequence();
    mSeq.Append(Tw::Scale(GetTransform(), 0.0f, 0.2f).SetEase(Ease::InSine))
        .SetLink(Id())
        .OnComplete([this, complete = std::move(complete)] {
            mSeq = {};
            // The callback runs while the arrow is still active, already shrunk to zero.
            if (complete) complete();
            GetGameObject()->SetActive(false);
        });
}

}  // namespace brenlow::game
