/*
 * Runs a meter that rises on correct moves and falls on wrong ones or when no correct move comes
 * for a while. Starting finds the dispatcher by tag and subscribes both move handlers; these and
 * the idle routine all go through change. That updates mCurVal, the text and the counter at once,
 * while the slider follows by tween. Disabling kills the tween and unsubscribes, and enabling
 * subscribes a started meter to the same dispatcher again.
 */
#include "game/AnimatedSliderIQ.h"

#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/routines/WaitSeconds.h"
#include "engine/time/Clock.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/IGameCorrectWrongMoveDispatcher.h"
#include "ui/IncrementAnim.h"
#include "ui/UITweens.h"

namespace brenlow {

using engine::Ease;
namespace Tw = engine::Tweens;

namespace {
// A tick is taken as 100 ns, so 30 idle seconds compare as 300,000,000.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
// The knob's pulse on a fall.
constexpr float kKnobScaleOnFall = 1.2f;

// The lambdas hold the text by raw pointer, so the tween is linked to the text's own id.
engine::TweenRef TextColor(engine::Text* text, engine::Color to, float seconds) {
    return Tw::To([text] { return text->color; }, [text](engine::Color c) { text->color = c; }, to, seconds)
        .SetLink(text->Id())
        .SetEase(Ease::Linear);
}
}  // namespace

// std::to_chars gives the shortest digits that read back as the same float, whatever the locale:
// 100 becomes "100" and 97.5 becomes "97.5".
std::string AnimatedSliderIQ::ValueText(float value) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

void AnimatedSliderIQ::Awake() {
    if (engine::Text* text = valueText.Get()) mDefValueTextColor = text->color;
    if (engine::Slider* s = slider.Get()) {
        s->SetMinValue(static_cast<float>(MinIQVal));
        s->SetMaxValue(static_cast<float>(MaxIQVal));
        s->SetValue(static_cast<float>(StartIQVal));
        mCurVal = s->Value();
    } else {
        mCurVal = static_cast<float>(StartIQVal);
    }
    showValue();
    mLastCorrectTime = engine::Clock::UtcNowTicks();
    // The start keys are watched through the key events rather than read every frame.
    if (StartKeyCodeFirst != 0) mKeys = engine::Input::OnKeyEvent().Connect(this, &AnimatedSliderIQ::onKey);
}

void AnimatedSliderIQ::onKey(const engine::KeyEvent& key) {
    if (mIsStarted || !key.down || !IsActiveAndEnabled()) return;
    if (!engine::Input::GetKey(StartKeyCodeFirst)) return;
    if (StartKeyCodeSecond_Optional != 0 && !engine::Input::GetKey(StartKeyCodeSecond_Optional)) return;
    StartProcess();
}

// The meter counts as started before the lookup, so a failed lookup is not retried by key: it logs
// an error, destroys the meter's own game object and leaves OnStartedEvent unraised.
void AnimatedSliderIQ::StartProcess() {
    mIsStarted = true;
    mKeys.Disconnect();
    // Restarts the idle count, so time spent waiting for the start does not bring on an early
    // fall.
    mLastCorrectTime = engine::Clock::UtcNowTicks();
    engine::GameObject* found = engine::GameObject::FindWithTag(DispatcherTag);
    if (!found) {
        engine::Log::Error("[AnimatedSliderIQ] GameCorrectWrongMoveDispatcher not found!!!");
        engine::Destroy(GetGameObject());
        return;
    }
    if (!found->GetComponent<game::IGameCorrectWrongMoveDispatcher>()) {
        engine::Log::Error("[AnimatedSliderIQ] IGameCorrectWrongMoveDispatcher not found!!!");
        engine::Destroy(GetGameObject());
        return;
    }
    mEvDispatcher = found;
    subscribe();
    OnStartedEvent.Invoke();
}

void AnimatedSliderIQ::subscribe() {
    engine::GameObject* go = mEvDispatcher.Get();
    auto* dispatcher = go ? go->GetComponent<game::IGameCorrectWrongMoveDispatcher>() : nullptr;
    if (!dispatcher) return;
    // Dropping an earlier subscription first keeps a repeated call from handling each move twice.
    dispatcher->UnsubscribeOnGameCorrectMoveEvent(this);
    dispatcher->SubscribeOnGameCorrectMoveEvent(this, [this] { OnCorrectMove(); });
    dispatcher->UnsubscribeOnGameWrongMoveEvent(this);
    dispatcher->SubscribeOnGameWrongMoveEvent(this, [this] { OnWrongMove(); });
    mSubscribed = true;
    // Ends an idle check left from an earlier subscribe, so two never run side by side.
    StopAllRoutines();
    // Without an interval or a drop there is nothing to wait for (a zero interval would otherwise
    // replay the fall every second).
    if (StupidIntervalSecs > 0 && MinusValueOnStupid > 0) StartRoutine(idleCheck());
}

// The flag makes a second call, as from OnDisable and then OnDestroy, do nothing. The dispatcher
// may be gone by now, so it is looked up again.
void AnimatedSliderIQ::unsubscribe() {
    if (!mSubscribed) return;
    mSubscribed = false;
    engine::GameObject* go = mEvDispatcher.Get();
    auto* dispatcher = go ? go->GetComponent<game::IGameCorrectWrongMoveDispatcher>() : nullptr;
    if (!dispatcher) return;
    dispatcher->UnsubscribeOnGameCorrectMoveEvent(this);
    dispatcher->UnsubscribeOnGameWrongMoveEvent(this);
}

void AnimatedSliderIQ::OnEnable() {
    // A started meter that comes back follows the moves again.
    if (mIsStarted && !mSubscribed && mEvDispatcher.Get()) subscribe();
}

void AnimatedSliderIQ::OnDisable() {
    kill();
    unsubscribe();
}

void AnimatedSliderIQ::OnDestroy() {
    kill();
    unsubscribe();
}

// Looks about once a second, so a fall can come roughly that much late. Each idle fall restarts
// the count: with an interval of 10, falls come at least 10 seconds apart. Wrong moves leave the
// count alone.
engine::Routine AnimatedSliderIQ::idleCheck() {
    for (;;) {
        co_await engine::WaitSeconds(1);
        const std::int64_t now = engine::Clock::UtcNowTicks();
        if (now - mLastCorrectTime >= static_cast<std::int64_t>(StupidIntervalSecs) * kTicksPerSecond) {
            mLastCorrectTime = now;
            StupidDecrease();
        }
    }
}

// Stops the slider wherever it is; mCurVal already holds the target, so the next change moves on
// from there.
void AnimatedSliderIQ::kill() {
    mSeq.Kill();
    mSeq = {};
}

void AnimatedSliderIQ::showValue() {
    if (engine::Text* text = valueText.Get()) text->SetText(ValueText(mCurVal));
}

void AnimatedSliderIQ::OnCorrectMove() {
    mLastCorrectTime = engine::Clock::UtcNowTicks();
    change(static_cast<float>(PlusValueOnCorrect), true, KnobScaleOnMoveAnim, CorrectValueTextColorOnAnim);
}

void AnimatedSliderIQ::OnWrongMove() {
    change(-static_cast<float>(MinusValueOnWrong), false, kKnobScaleOnFall, WrongValueTextColorOnAnim);
}

void AnimatedSliderIQ::StupidDecrease() {
    change(-static_cast<float>(MinusValueOnStupid), false, kKnobScaleOnFall, WrongValueTextColorOnAnim);
}

// Applies a signed step and stops at the bound in its direction. With a maximum of 160, 155 plus
// 10 gives 165, is cut to 160, and the counter shows 5. Landing exactly on the bound is not
// passing it, so 150 plus 10 still flashes.
void AnimatedSliderIQ::change(float delta, bool rise, float knobScale, engine::Color flash) {
    kill();
    engine::Slider* s = slider.Get();
    const float before = mCurVal;
    mCurVal += delta;
    const float bound = rise ? (s ? s->MaxValue() : static_cast<float>(MaxIQVal))
                             : (s ? s->MinValue() : static_cast<float>(MinIQVal));
    const bool passed = rise ? mCurVal > bound : mCurVal < bound;
    if (passed) mCurVal = bound;
    showValue();
    if (ui::IncrementAnim* counter = incrementAnim.Get(); counter && mCurVal != before) {
        const int shown = static_cast<int>(std::lround(std::fabs(mCurVal - before)));
        if (mCurVal > before) counter->IncreaseAnim(shown);
        else counter->DecreaseAnim(shown);
    }
    if (!s) return;
    engine::Text* text = valueText.Get();
    engine::RectTransform* knob = knobRT.Get();
    if (passed) {
        // At the bound the text says so at once, and the slider goes there without the flash (a flash
        // cut short by this change settles back at once).
        if (text) {
            text->color = mDefValueTextColor;
            text->GetTransform()->SetLocalScale({1, 1, 1});
        }
        if (knob) knob->SetLocalScale({1, 1, 1});
        if (s->Value() != mCurVal)
            mSeq = Tw::Sequence().Append(ui::UITweens::Value(s, mCurVal, 0.5f).SetEase(Ease::OutSine)).SetLink(Id());
        return;
    }
    // The slider moves for 0.5 s while the text and knob reach their peak in 0.25 s; the appended
    // tweens then bring them back.
    mSeq = Tw::Sequence();
    mSeq.Append(ui::UITweens::Value(s, mCurVal, 0.5f).SetEase(Ease::OutSine));
    if (text) {
        mSeq.Join(TextColor(text, flash, 0.25f));
        mSeq.Join(Tw::Scale(text->GetTransform(), KnobScaleOnMoveAnim, 0.25f).SetEase(Ease::Linear));
    }
    if (knob) mSeq.Join(Tw::Scale(knob, knobScale, 0.25f).SetEase(Ease::Linear));
    if (text) {
        mSeq.Append(TextColor(text, mDefValueTextColor, 0.25f));
        mSeq.Join(Tw::Scale(text->GetTransform(), 1.0f, 0.25f).SetEase(Ease::Linear));
        if (knob) mSeq.Join(Tw::Scale(knob, 1.0f, 0.25f).SetEase(Ease::Linear));
    } else if (knob) {
        // With no text tween to join, the knob's return is appended itself; joined, it would run
        // against its own growth.
        mSeq.Append(Tw::Scale(knob, 1.0f, 0.25f).SetEase(Ease::Linear));
    }
    mSeq.SetLink(Id());
}

}  // namespace brenlow
