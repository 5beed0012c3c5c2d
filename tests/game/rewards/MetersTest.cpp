// The IQ meter, the draining bar and the floating counter.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/EventSource.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/AnimatedProgressBar.h"
#include "game/AnimatedSliderIQ.h"
#include "game/IGameCorrectWrongMoveDispatcher.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/IncrementAnim.h"
#include "ui/UILayout.h"

namespace {

using brenlow::AnimatedProgressBar;
using brenlow::AnimatedSliderIQ;
using brenlow::ui::IncrementAnim;
using L = brenlow::ui::UILayout;

// The play controller's side: right and wrong moves.
class Moves : public engine::Behaviour, public brenlow::game::IGameCorrectWrongMoveDispatcher {
public:
    // Unsubscribing gets nothing but the key, so a subscriber must pass the same key it subscribed
    // with or its handler stays in the source.
    void SubscribeOnGameCorrectMoveEvent(Key key, Handler handler) override { correct.Add(key, std::move(handler)); }
    void UnsubscribeOnGameCorrectMoveEvent(Key key) override { correct.Remove(key); }
    void SubscribeOnGameWrongMoveEvent(Key key, Handler handler) override { wrong.Add(key, std::move(handler)); }
    void UnsubscribeOnGameWrongMoveEvent(Key key) override { wrong.Remove(key); }
    // Public so that a test can play a move with Invoke and see with Empty whether a meter is
    // still subscribed.
    engine::EventSource<> correct;
    engine::EventSource<> wrong;
};

// Each channel of both flash colours is at least 0.2 away from kInk, well beyond ExpectColor's
// tolerance of 0.06, so a flashed text cannot pass for a resting one.
const engine::Color kFlashUp{0, 0, 1, 1};
const engine::Color kFlashDown{1, 0, 0, 1};
const engine::Color kInk{0.2f, 0.2f, 0.3f, 1};

// Builds meters and bars in code and keeps pointers to the parts of the last one built. A second
// MakeMeter overwrites slider, knob, text and counter, so a test with two meters has to read each
// through its own returned pointer.
class MetersTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Input::Reset();
        engine::Input::Install();
        engine::Clock::UseSimulated(638000000000000000LL);
        // Error lines alone are collected, for the tests that compare them word for word. The
        // lambda holds `this`, so TearDown has to remove the listener before the fixture goes.
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(m);
        });
        root = L::Stretch(engine::GameObject::CreateWith<engine::RectTransform>("Canvas")->GetTransform(), "Meters");
    }
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        engine::Input::Reset();
        engine::Clock::UseSystem();
        ScreensFixture::TearDown();
    }
    // Frames of 1/60 s with the wall clock moving along, as on a device.
    static void Live(double seconds) {
        // Adding 0.5 rounds to the nearest frame: a product such as 4.9 * 60 may land just under
        // 294, and plain truncation would then lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            // The clock moves before the frame runs, so that code reading the wall clock in that
            // frame already sees the new time.
            engine::Clock::AdvanceSeconds(1.0 / 60);
            engine::FrameLoop::RunFrames(1);
        }
    }
    Moves* MakeMoves() {
        engine::GameObject* go = engine::GameObject::Create("GamePlayController");
        // The meter finds its dispatcher by this tag when it starts, so this object must exist
        // before StartProcess or the start keys.
        go->SetTag(AnimatedSliderIQ::DispatcherTag);
        return go->AddComponent<Moves>();
    }
    // A meter built asleep with its fields set, then woken, as the canvas builds it.
    AnimatedSliderIQ* MakeMeter(int start, int plus, int minus, int interval = 0, int stupid = 0, int first = 0,
                                int second = 0) {
        engine::GameObject* go = L::Centered(root->GetTransform(), "IQMeter", {0, 0}, {600, 100});
        go->SetActive(false);
        engine::GameObject* bar = L::Centered(go->GetTransform(), "Slider", {0, 0}, {400, 40});
        slider = L::ProgressBar(bar);
        knob = L::RT(L::Centered(bar->GetTransform(), "Knob", {0, 0}, {60, 60}));
        text = L::Label(L::Centered(go->GetTransform(), "Value", {250, 0}, {100, 60}), nullptr, 40, kInk,
                        engine::TextAnchor::MiddleRight, "");
        engine::GameObject* counterGo = L::Centered(go->GetTransform(), "Increment", {250, 0}, {100, 60});
        counter = counterGo->AddComponent<IncrementAnim>();
        counter->counterText = L::Label(counterGo, nullptr, 40, kInk, engine::TextAnchor::MiddleRight, "");
        counter->plusColor = {0, 1, 0, 1};
        counter->minusColor = {1, 0, 0, 1};
        counter->startAnimPos = {250, -60};
        counter->endAnimPos = {250, -160};
        // The counter begins hidden; a change of the meter's value is what brings it up.
        counterGo->SetActive(false);
        auto* m = go->AddComponent<AnimatedSliderIQ>();
        m->slider = slider;
        m->valueText = text;
        m->knobRT = knob;
        m->incrementAnim = counter;
        // With bounds 0 and 100, a start of 95 and a plus of 10 stops at 100, a change of 5 and
        // not 10.
        m->MinIQVal = 0;
        m->MaxIQVal = 100;
        m->StartIQVal = start;
        m->PlusValueOnCorrect = plus;
        m->MinusValueOnWrong = minus;
        m->StupidIntervalSecs = interval;
        m->MinusValueOnStupid = stupid;
        m->CorrectValueTextColorOnAnim = kFlashUp;
        m->WrongValueTextColorOnAnim = kFlashDown;
        m->KnobScaleOnMoveAnim = 1.4f;
        // A key code of 0 means no start key; such a meter waits for StartProcess.
        m->StartKeyCodeFirst = first;
        m->StartKeyCodeSecond_Optional = second;
        go->SetActive(true);
        return m;
    }
    // Duration and warning level are handed over as given, even out of range, and are in the
    // fields before the bar wakes. The range test relies on this.
    AnimatedProgressBar* MakeBar(float duration, float warning, int first = 0) {
        engine::GameObject* go = L::Centered(root->GetTransform(), "DrainBar", {0, 0}, {600, 60});
        go->SetActive(false);
        engine::Slider* s = L::ProgressBar(L::Centered(go->GetTransform(), "Bar", {0, 0}, {500, 40}));
        // White is the resting colour the blink returns to; the warning colour set below is its
        // other end.
        warningImg = L::Solid(L::Centered(go->GetTransform(), "Timer", {-280, 0}, {60, 60}), {1, 1, 1, 1}, false);
        auto* b = go->AddComponent<AnimatedProgressBar>();
        b->progressBar = s;
        b->warningImg = warningImg;
        b->decreaseDurationInSecs = duration;
        b->warningValueInPercent = warning;
        b->warningColor = {1, 0, 0, 1};
        b->StartKeyCodeFirst = first;
        go->SetActive(true);
        return b;
    }
    // One key change per frame, so that presses are seen one after the other. A key pressed with
    // `down` true stays held until a call with false.
    static void Key(engine::KeyCode key, bool down) {
        engine::Input::QueueKey(key, down);
        engine::FrameLoop::RunFrames(1);
    }

    engine::GameObject* root = nullptr;
    engine::Slider* slider = nullptr;
    engine::RectTransform* knob = nullptr;
    engine::Text* text = nullptr;
    IncrementAnim* counter = nullptr;
    engine::Image* warningImg = nullptr;
    std::vector<std::string> errors;

private:
    std::uint64_t mListener = 0;
};

// Alpha is not compared. The tolerance is there because an animation is sampled at whole frames,
// near its peak but seldom exactly on it.
void ExpectColor(engine::Color got, engine::Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.06f) << what;
    EXPECT_NEAR(got.g, want.g, 0.06f) << what;
    EXPECT_NEAR(got.b, want.b, 0.06f) << what;
}

// No trailing zeros and a plain hyphen for negative values, unlike the floating counter, which
// writes the Unicode minus sign.
TEST_F(MetersTest, ValueTextIsTheNumbersShortestForm) {
    for (const auto& [value, shown] : std::vector<std::pair<float, std::string>>{
             {100, "100"}, {97.5f, "97.5"}, {0, "0"}, {-3, "-3"}, {0.25f, "0.25"}})
        EXPECT_EQ(AnimatedSliderIQ::ValueText(value), shown);
}

TEST_F(MetersTest, RightAndWrongMovesMoveTheSliderFlashTheTextAndPulseTheKnob) {
    Moves* moves = MakeMoves();
    AnimatedSliderIQ* meter = MakeMeter(50, 10, 5);
    EXPECT_EQ(text->text, "50");
    EXPECT_FLOAT_EQ(slider->Value(), 50);
    // Before the start the meter ignores moves, so without this call the value would stay at 50.
    meter->StartProcess();
    moves->correct.Invoke();
    EXPECT_EQ(text->text, "60") << "the text says it at once";
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 60);
    // The flash and the pulse peak 0.25 s after the move, while the slider is still on its way
    // from 50 to 60.
    Play(0.25);
    ExpectColor(text->color, kFlashUp, "flashed");
    EXPECT_NEAR(knob->LocalScale().x, 1.4f, 0.03f);
    EXPECT_NEAR(text->GetTransform()->LocalScale().x, 1.4f, 0.03f);
    EXPECT_GT(slider->Value(), 50);
    EXPECT_LT(slider->Value(), 60);
    Play(0.25);
    EXPECT_NEAR(slider->Value(), 60, 0.01f);
    // 0.8 s after the move: the slider arrived by 0.5 s, and by now the colour and the knob's size
    // are back too.
    Play(0.3);
    ExpectColor(text->color, kInk, "back to its own colour");
    EXPECT_NEAR(knob->LocalScale().x, 1, 0.01f);

    moves->wrong.Invoke();
    EXPECT_EQ(text->text, "55");
    Play(0.25);
    ExpectColor(text->color, kFlashDown, "flashed");
    EXPECT_NEAR(knob->LocalScale().x, 1.2f, 0.03f) << "a fall pulses the knob to 1.2";
    EXPECT_NEAR(text->GetTransform()->LocalScale().x, 1.4f, 0.03f);
    Play(0.6);
    EXPECT_NEAR(slider->Value(), 55, 0.01f);
}

// Past a bound the value stops there and the slider goes there too (it used to stay short while the
// text said 100).
TEST_F(MetersTest, AMovePastABoundStopsTheValueAndTheSliderAtTheBound) {
    Moves* moves = MakeMoves();
    AnimatedSliderIQ* meter = MakeMeter(95, 10, 30);
    meter->StartProcess();
    moves->correct.Invoke();
    EXPECT_EQ(text->text, "100");
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 100);
    Play(0.6);
    EXPECT_NEAR(slider->Value(), 100, 0.01f);
    ExpectColor(text->color, kInk, "no flash at the bound");
    moves->correct.Invoke();
    EXPECT_EQ(text->text, "100");
    // The four falls come without a frame between them, so each must start from the value and not
    // from the slider still moving: 100, 70, 40, 10, then 0 in place of -20.
    for (int i = 0; i < 4; ++i) moves->wrong.Invoke();
    EXPECT_EQ(text->text, "0");
    Play(0.6);
    EXPECT_NEAR(slider->Value(), 0, 0.01f);
}

TEST_F(MetersTest, TheFloatingCounterShowsEachChangeDriftsAwayAndGoes) {
    Moves* moves = MakeMoves();
    AnimatedSliderIQ* meter = MakeMeter(95, 10, 5);
    meter->StartProcess();
    moves->correct.Invoke();
    ASSERT_TRUE(counter->GetGameObject()->ActiveSelf());
    EXPECT_EQ(counter->counterText->text, "+5") << "what the meter moved by, up to its bound";
    ExpectColor(counter->counterText->color, counter->plusColor, "an increase");
    EXPECT_EQ(static_cast<engine::RectTransform*>(counter->GetTransform())->AnchoredPosition(), counter->startAnimPos);
    // Half of the counter's 1.2 s, so it must be strictly between its start at y = -60 and its end
    // at y = -160.
    Play(0.6);
    const auto mid = static_cast<engine::RectTransform*>(counter->GetTransform())->AnchoredPosition();
    EXPECT_LT(mid.y, -60);
    EXPECT_GT(mid.y, -160);
    Play(0.65);
    EXPECT_FALSE(counter->GetGameObject()->ActiveSelf()) << "gone after 1.2 s";
    moves->wrong.Invoke();
    // The text uses U+2212, the real minus sign; a hyphen would not match.
    EXPECT_EQ(counter->counterText->text, "\u22125");
    ExpectColor(counter->counterText->color, counter->minusColor, "a decrease");
    moves->correct.Invoke();  // at 100 again: nothing moved, nothing floats anew
    // The meter stood at 95, so 95 + 10 stopped at 100 is a rise of 5, and the new text replaces
    // the one of the fall at once.
    EXPECT_EQ(counter->counterText->text, "+5");
}

TEST_F(MetersTest, IdleDropsComeEveryIntervalCheckedOnceASecond) {
    // No move is fired through it, yet the meter needs a dispatcher: started without one, it
    // destroys itself.
    MakeMoves();
    AnimatedSliderIQ* meter = MakeMeter(50, 10, 5, 5, 3);
    meter->StartProcess();
    Live(4.9);
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 50) << "not every second";
    // 6.1 s in all: one interval of 5 s has passed, so one drop of 3 takes 50 to 47.
    Live(1.2);
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 47);
    Live(5.0);
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 44);
    // A right move starts the wait again.
    Live(3.0);
    meter->OnCorrectMove();
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 54);
    // 18.1 s in all. The old wait would have run out at about 15 s; counted anew from the move at
    // 14.1 s, five seconds are not over before 19.1 s.
    Live(4.0);
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 54);
    Live(2.0);  // the check at the next whole second finds five seconds gone
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 51);
}

// Without an interval or without a drop the meter never falls by itself, nor replays its fall.
TEST_F(MetersTest, NoIntervalOrNoDropMeansNoIdleDrops) {
    MakeMoves();
    for (const auto& [interval, drop] : std::vector<std::pair<int, int>>{{0, 3}, {5, 0}, {0, 0}}) {
        AnimatedSliderIQ* meter = MakeMeter(50, 10, 5, interval, drop);
        meter->StartProcess();
        // More than two intervals of 5 s, so a meter that wrongly dropped would have had time to
        // do it twice.
        Live(12);
        EXPECT_FLOAT_EQ(meter->CurrentValue(), 50) << interval << " " << drop;
        ExpectColor(text->color, kInk, "no flash");
        // Destruction is completed by the next frame; the Frame call lets this meter go before the
        // next one is built.
        engine::Destroy(meter->GetGameObject());
        Frame();
    }
}

TEST_F(MetersTest, TheMeterStartsByItsKeysAndWithoutADispatcherGoesWithALine) {
    Moves* moves = MakeMoves();
    AnimatedSliderIQ* keyed = MakeMeter(50, 10, 5, 0, 0, static_cast<int>(engine::KeyCode::I), static_cast<int>(engine::KeyCode::Q));
    AnimatedSliderIQ* keyless = MakeMeter(50, 10, 5);
    int started = 0;
    auto connection = keyed->OnStartedEvent.Connect(&started, [&] { ++started; });
    Key(engine::KeyCode::Q, true);
    Key(engine::KeyCode::Q, false);
    Key(engine::KeyCode::I, true);
    EXPECT_FALSE(keyed->IsStarted()) << "the first key alone";
    Key(engine::KeyCode::Q, true);
    EXPECT_TRUE(keyed->IsStarted()) << "both keys held";
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(keyless->IsStarted()) << "no start key: only StartProcess starts it";
    moves->correct.Invoke();
    EXPECT_FLOAT_EQ(keyed->CurrentValue(), 60);
    EXPECT_FLOAT_EQ(keyless->CurrentValue(), 50);

    // Without the dispatcher's object, or without the interface on it, the meter goes with a line.
    moves->GetGameObject()->SetTag("Untagged");
    // A Ref reads as null once its object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> lost(keyless->GetGameObject());
    // This meter was built while the tagged object was there and still fails, since the lookup
    // happens at the start and not on waking.
    keyless->StartProcess();
    Frame();
    EXPECT_FALSE(lost.Get());
    EXPECT_EQ(errors, std::vector<std::string>{"[AnimatedSliderIQ] GameCorrectWrongMoveDispatcher not found!!!"});
    engine::GameObject::Create("Impostor")->SetTag(AnimatedSliderIQ::DispatcherTag);
    AnimatedSliderIQ* other = MakeMeter(50, 10, 5);
    engine::Ref<engine::GameObject> lost2(other->GetGameObject());
    other->StartProcess();
    Frame();
    EXPECT_FALSE(lost2.Get());
    EXPECT_EQ(errors.back(), "[AnimatedSliderIQ] IGameCorrectWrongMoveDispatcher not found!!!");
}

TEST_F(MetersTest, AnInactiveMeterHearsNoMovesAndFollowsThemAgainWhenBack) {
    Moves* moves = MakeMoves();
    AnimatedSliderIQ* meter = MakeMeter(50, 10, 5);
    meter->StartProcess();
    meter->GetGameObject()->SetActive(false);
    EXPECT_TRUE(moves->correct.Empty());
    // A move made while the meter is inactive is lost and not saved up: after waking, one more
    // move gives 60, not 70.
    moves->correct.Invoke();
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 50);
    meter->GetGameObject()->SetActive(true);
    moves->correct.Invoke();
    EXPECT_FLOAT_EQ(meter->CurrentValue(), 60);
    engine::Destroy(meter->GetGameObject());
    Frame();
    // A handler left behind would be called for a destroyed meter at the next move.
    EXPECT_TRUE(moves->correct.Empty());
    EXPECT_TRUE(moves->wrong.Empty());
}

TEST_F(MetersTest, TheBarDrainsOverItsDurationAndBlinksWithoutEndBelowTheWarningLevel) {
    AnimatedProgressBar* bar = MakeBar(10, 20);
    EXPECT_FLOAT_EQ(bar->progressBar->Value(), 1);
    bar->StartAnim();
    Play(5.0);
    EXPECT_NEAR(bar->progressBar->Value(), 0.5f, 0.01f);
    // 7.9 s of 10 leave 0.21 of the bar, just above the level of 20 %; the next step, to 8.05 s,
    // leaves 0.195.
    Play(2.9);
    EXPECT_FALSE(bar->NowWarning());
    Play(0.15);
    EXPECT_TRUE(bar->NowWarning()) << "at a fifth, 8 s in";
    // About half a second into the warning: a blink takes half a second to the warning colour and
    // half a second back.
    Play(0.45);
    ExpectColor(warningImg->color, {1, 0, 0, 1}, "blinked to the warning colour");
    Play(0.5);
    ExpectColor(warningImg->color, {1, 1, 1, 1}, "and back");
    // 10.5 s in all: the bar ran empty at 10 s, and the blink, red at 8.5 and 9.5 s, is red again.
    Play(1.5);
    EXPECT_FLOAT_EQ(bar->progressBar->Value(), 0);
    ExpectColor(warningImg->color, {1, 0, 0, 1}, "still blinking when empty");
}

TEST_F(MetersTest, TheWarningLevelAndTheDurationAreKeptInRange) {
    struct Case {
        float duration, warning;
        bool warnsAtOnce;
        bool warnsEver;
    };
    // A level of 0 never warns; 150 is cut to 100, which a full bar already meets; a duration of
    // -3 becomes 0, so the bar is empty in its first frame; 4 s with 20 % warns after 3.2 s.
    for (const Case k : {Case{4, 0, false, false}, Case{4, 150, true, true}, Case{-3, 20, true, true}, Case{4, 20, false, true}}) {
        AnimatedProgressBar* bar = MakeBar(k.duration, k.warning);
        // Checked before StartAnim: the fields are already corrected when MakeBar returns.
        EXPECT_GE(bar->decreaseDurationInSecs, 0);
        EXPECT_LE(bar->warningValueInPercent, 100);
        bar->StartAnim();
        Frame();
        EXPECT_EQ(bar->NowWarning(), k.warnsAtOnce) << k.duration << " " << k.warning;
        // Longer than the longest duration of 4 s, so every bar is empty by now.
        Play(5);
        EXPECT_EQ(bar->NowWarning(), k.warnsEver) << k.duration << " " << k.warning;
        EXPECT_FLOAT_EQ(bar->progressBar->Value(), 0);
        engine::Destroy(bar->GetGameObject());
        Frame();
    }
}

TEST_F(MetersTest, TheBarStartsByItsKeyOrNeverWithoutOne) {
    AnimatedProgressBar* keyed = MakeBar(10, 20, static_cast<int>(engine::KeyCode::T));
    // With key code 0 the bar has no start key, and pressing the other bar's key must not start
    // it.
    AnimatedProgressBar* keyless = MakeBar(10, 20, 0);
    Key(engine::KeyCode::T, true);
    EXPECT_TRUE(keyed->IsStarted());
    EXPECT_FALSE(keyless->IsStarted());
}

}  // namespace
