/*
 * Adds the hint count, an idle pulse and the rewarded-video wait to the shared booster button.
 * Start subscribes to count changes and feeds them to the base's onCountChanged; the wait methods
 * switch the face and the indicator and lock through the base's EnableBtn.
 */
#include "ui/BoosterHintBtn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/state/GlobalGameData.h"
#include "ui/CirclePreloader.h"

namespace brenlow::ui {

using engine::Ease;

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseStep = 0.15f;
}  // namespace

void BoosterHintBtn::Awake() { mTr = GetTransform(); }

void BoosterHintBtn::Start() {
    BoosterBaseBtn::Start();
    mCountChanged = game::GlobalGameData::OnBoosterHintCountChangedEvent.Connect(static_cast<BoosterBaseBtn*>(this), &BoosterBaseBtn::onCountChanged);
    // The event reports only changes, so the current count is applied once by hand.
    onCountChanged(game::GlobalGameData::BoosterHintCount());
}

void BoosterHintBtn::OnDestroy() {
    seq.Kill();
    seq = {};
    // The base must still run, as it takes the button off the connectivity watch.
    BoosterBaseBtn::OnDestroy();
}

void BoosterHintBtn::resetPulse() {
    seq.Kill();
    seq = {};
    // A pulse cut off midway would leave the part enlarged, so its scale is put back to 1.
    if (engine::Transform* t = mTr.Get()) t->SetLocalScale({1, 1, 1});
    if (engine::Transform* t = idleTrForStupidAnim.Get()) t->SetLocalScale({1, 1, 1});
}

void BoosterHintBtn::IdleAnim() {
    // Checked only at the start: a lock taken during a pulse does not stop it.
    if (!IsUsable()) return;
    engine::Transform* t = idleTrForStupidAnim.Get();
    if (!t) return;
    seq.Kill();
    seq = engine::Tweens::Sequence();
    // Four steps of 0.15 seconds, up to 1.1 and back twice, take 0.6 seconds.
    seq.Append(engine::Tweens::Scale(t, kPulseScale, kPulseStep).SetEase(Ease::OutSine))
        .Append(engine::Tweens::Scale(t, 1.0f, kPulseStep).SetEase(Ease::InSine))
        .Append(engine::Tweens::Scale(t, kPulseScale, kPulseStep).SetEase(Ease::OutSine))
        .Append(engine::Tweens::Scale(t, 1.0f, kPulseStep).SetEase(Ease::InSine))
        .SetLink(Id());
}

// Locks are counted, so two calls need two Unlock calls.
void BoosterHintBtn::Lock() { EnableBtn(false, LockHolder::RewardedWait); }

void BoosterHintBtn::Unlock() { EnableBtn(true, LockHolder::RewardedWait); }

void BoosterHintBtn::HideUI() {
    if (engine::GameObject* face = HideOnPreloaderPanel.Get()) face->SetActive(false);
}

void BoosterHintBtn::ShowUI() {
    if (engine::GameObject* face = HideOnPreloaderPanel.Get()) face->SetActive(true);
}

void BoosterHintBtn::ShowPreloader() {
    if (CirclePreloader* p = m_CirclePreloader.Get()) p->ShowAnimate();
}

void BoosterHintBtn::HidePreloader() {
    if (CirclePreloader* p = m_CirclePreloader.Get()) p->HideImmediate();
}

}  // namespace brenlow::ui
