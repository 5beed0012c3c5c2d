#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventConnection.h"
#include "engine/events/OwnedEvent.h"
#include "engine/math/Color.h"
#include "engine/tween/TweenRef.h"

namespace engine {
class GameObject;
class RectTransform;
class Slider;
class Text;
struct KeyEvent;
}  // namespace engine

namespace brenlow::ui {
class IncrementAnim;
}

namespace brenlow {

/// The IQ meter: a slider that rises on right moves, falls on wrong moves and drops again after every
/// `StupidIntervalSecs` without a right move. It starts when `StartKeyCodeFirst` (and, when set,
/// `StartKeyCodeSecond_Optional`) is held, or when StartProcess is called, and then follows the move
/// dispatcher found by the tag "GameCorrectWrongMoveDispatcher" (the play controller).
///
/// A change that would pass a bound stops at the bound, and the slider goes there too. Idle drops run
/// only when both StupidIntervalSecs and MinusValueOnStupid are above 0.
class AnimatedSliderIQ : public engine::Behaviour {
public:
    /// The scene-object tag of the move dispatcher.
    static constexpr const char* DispatcherTag = "GameCorrectWrongMoveDispatcher";

    /// The meter.
    engine::Ref<engine::Slider> slider;
    /// Shows the current value.
    engine::Ref<engine::Text> valueText;
    /// The slider's knob, pulsed on changes.
    engine::Ref<engine::RectTransform> knobRT;
    /// Floats each change beside the meter (optional).
    engine::Ref<ui::IncrementAnim> incrementAnim;
    /// The slider's lowest value.
    int MinIQVal = 0;
    /// The slider's highest value.
    int MaxIQVal = 100;
    /// The value at the start.
    int StartIQVal = 0;
    /// Added on a right move.
    int PlusValueOnCorrect = 0;
    /// Subtracted on a wrong move.
    int MinusValueOnWrong = 0;
    /// Seconds without a right move after which the value drops.
    int StupidIntervalSecs = 0;
    /// Subtracted at each idle drop.
    int MinusValueOnStupid = 0;
    /// The text's flash colour on a rise.
    engine::Color CorrectValueTextColorOnAnim{1, 1, 1, 1};
    /// The text's flash colour on a fall.
    engine::Color WrongValueTextColorOnAnim{1, 1, 1, 1};
    /// The pulse scale of the knob (on a rise) and the text.
    float KnobScaleOnMoveAnim = 1;
    /// The key that starts the meter (0: none).
    int StartKeyCodeFirst = 0;
    /// A second key held with the first (0: none).
    int StartKeyCodeSecond_Optional = 0;

    /// Raised once, when the meter starts.
    engine::OwnedEvent<AnimatedSliderIQ> OnStartedEvent;

    /// Starts following the move dispatcher and the idle drops; without a dispatcher the meter's
    /// object is destroyed (with an error line).
    void StartProcess();
    /// A right move: up by PlusValueOnCorrect.
    void OnCorrectMove();
    /// A wrong move: down by MinusValueOnWrong.
    void OnWrongMove();
    /// An idle drop: down by MinusValueOnStupid.
    void StupidDecrease();

    /// The current value.
    float CurrentValue() const { return mCurVal; }
    /// True once started.
    bool IsStarted() const { return mIsStarted; }
    /// The value as the text shows it: the number's shortest form ("100", "97.5").
    static std::string ValueText(float value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onKey(const engine::KeyEvent& key);
    void subscribe();
    void unsubscribe();
    engine::Routine idleCheck();
    void change(float delta, bool rise, float knobScale, engine::Color flash);
    void showValue();
    void kill();

    engine::Ref<engine::GameObject> mEvDispatcher;
    float mCurVal = 0;
    engine::Color mDefValueTextColor{1, 1, 1, 1};
    std::int64_t mLastCorrectTime = 0;
    bool mIsStarted = false;
    bool mSubscribed = false;
    engine::SequenceRef mSeq;
    engine::EventConnection mKeys;
};

}  // namespace brenlow
