/*
 * Builds a panel with two meter rows, a value slider above a draining bar, and shows each when its
 * meter starts. Both rows are built with alpha 0. Awake connects to the meters' start events, and
 * each handler fades its row's group to full opacity in 0.3 s. The panel must therefore have its
 * meters set before it is activated, which Build ensures by keeping the root asleep meanwhile.
 */
#include "game/GameMetersPanel.h"

#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/AnimatedProgressBar.h"
#include "game/AnimatedSliderIQ.h"
#include "ui/IncrementAnim.h"
#include "ui/UILayout.h"
#include "ui/UIStyle.h"
#include "ui/UITweens.h"

namespace brenlow::game {

using engine::GameObject;
using engine::KeyCode;
using engine::TextAnchor;
using L = ui::UILayout;
using S = ui::UIStyle;

namespace {

constexpr float kRowWidth = 760;
constexpr float kIqHeight = 112;
constexpr float kBarHeight = 72;
constexpr float kKnob = 72;

int Key(KeyCode k) { return static_cast<int>(k); }

// The meter's row: a pill with "IQ", the slider with its knob and the value, and the floating counter.
AnimatedSliderIQ* BuildIqMeter(engine::Transform* panel, engine::CanvasGroup*& group) {
    // The row hangs from the panel's top edge, so this distance down is negated in the node's
    // position.
    const float top = S::kGap + S::kTopPanelHeight + S::kGap;
    GameObject* row = L::Node(panel, "IQMeter", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top}, {kRowWidth, kIqHeight});
    // Handed back through the reference, since the panel and not the meter fades the row in.
    group = row->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    L::Sliced(L::Stretch(row->GetTransform(), "Ground"), "pill", L::kPillBorder);
    engine::Transform* r = row->GetTransform();
    L::Label(L::Node(r, "Label", {0, 0}, {0, 1}, {0, 0.5f}, {44, 4}, {80, 0}), S::BoldFont(), S::kSmallSize + 4, S::Muted(),
             TextAnchor::MiddleLeft, "IQ");

    // The row is 760 wide: the negative width leaves 472 for the bar, and the shift of -20 splits
    // the rest into 124 on the left for the label and 164 on the right for the value.
    GameObject* bar = L::Node(r, "Slider", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {-(124 + 164), 40});
    engine::Slider* slider = L::ProgressBar(bar);
    GameObject* handleArea = L::Stretch(bar->GetTransform(), "HandleArea");
    // The height adds to that of the 40 high bar it stretches with, so 40 + 32 makes the knob 72
    // by 72.
    GameObject* knob = L::Node(handleArea->GetTransform(), "Knob", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {kKnob, kKnob - 40});
    L::Picture(knob, "knob");
    slider->handleRect = L::RT(knob);

    GameObject* value = L::Node(r, "Value", {1, 0}, {1, 1}, {1, 0.5f}, {-44, 4}, {120, 0});
    engine::Text* valueText = L::Label(value, S::HeadingFont(), S::kCaptionSize - 8, S::Ink(), TextAnchor::MiddleRight, "");

    // The change floats up from the value and fades.
    GameObject* counterGo = L::Node(r, "Increment", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-44, 0}, {160, 64});
    engine::Text* counterText = L::Label(counterGo, S::BoldFont(), S::kBodySize, S::Ink(), TextAnchor::MiddleRight, "");
    auto* counter = counterGo->AddComponent<ui::IncrementAnim>();
    counter->counterText = counterText;
    counter->plusColor = engine::Color{0x2A / 255.0f, 0x9F / 255.0f, 0x63 / 255.0f, 1};  // success rim: readable on the cream
    counter->minusColor = S::Error();
    // Half the row's height is 56, so the counter runs from -80 to -166, both below the row's
    // lower edge.
    counter->startAnimPos = {-44, -kIqHeight / 2 - 24};
    counter->endAnimPos = {-44, -kIqHeight / 2 - 110};
    counterGo->SetActive(false);

    auto* meter = row->AddComponent<AnimatedSliderIQ>();
    meter->slider = slider;
    meter->valueText = valueText;
    meter->knobRT = L::RT(knob);
    meter->incrementAnim = counter;
    meter->MinIQVal = 0;
    meter->MaxIQVal = 160;
    meter->StartIQVal = 100;
    meter->PlusValueOnCorrect = 10;
    meter->MinusValueOnWrong = 5;
    meter->StupidIntervalSecs = 15;
    meter->MinusValueOnStupid = 2;
    meter->CorrectValueTextColorOnAnim = S::Primary();
    meter->WrongValueTextColorOnAnim = S::Error();
    meter->KnobScaleOnMoveAnim = 1.3f;
    meter->StartKeyCodeFirst = Key(KeyCode::I);
    meter->StartKeyCodeSecond_Optional = Key(KeyCode::Q);
    return meter;
}

// The draining bar under the meter: the stopwatch that blinks when it runs low, and the bar.
AnimatedProgressBar* BuildDrainBar(engine::Transform* panel, engine::CanvasGroup*& group) {
    // Repeats the meter's own distance and adds its height and a gap of 16; a change to the top in
    // BuildIqMeter has to be made here as well.
    const float top = S::kGap + S::kTopPanelHeight + S::kGap + kIqHeight + 16;
    GameObject* row = L::Node(panel, "DrainBar", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -top}, {kRowWidth, kBarHeight});
    group = row->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0);
    engine::Transform* r = row->GetTransform();
    GameObject* watch = L::Node(r, "Timer", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {kBarHeight, kBarHeight});
    engine::Image* warning = L::Picture(watch, "icons/timer");
    // Ends 8 from the right edge and is 760 - 104 = 656 wide, so it begins at 96, 16 past the
    // stopwatch, which spans 8 to 80.
    GameObject* bar = L::Node(r, "Bar", {0, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-8, 0}, {-(kBarHeight + 32), 40});
    engine::Slider* slider = L::ProgressBar(bar);

    auto* drain = row->AddComponent<AnimatedProgressBar>();
    drain->progressBar = slider;
    drain->warningImg = warning;
    drain->decreaseDurationInSecs = 60;
    drain->warningValueInPercent = 20;
    drain->warningColor = S::Error();
    drain->StartKeyCodeFirst = Key(KeyCode::T);
    drain->StartKeyCodeSecond_Optional = Key(KeyCode::B);
    return drain;
}

}  // namespace

GameMetersPanel* GameMetersPanel::Build(engine::Transform* canvas, const std::string& object) {
    GameObject* root = L::Stretch(canvas, object);
    root->SetActive(false);
    engine::CanvasGroup* iq = nullptr;
    engine::CanvasGroup* bar = nullptr;
    AnimatedSliderIQ* meter = BuildIqMeter(root->GetTransform(), iq);
    AnimatedProgressBar* drain = BuildDrainBar(root->GetTransform(), bar);
    auto* panel = root->AddComponent<GameMetersPanel>();
    panel->iqMeter = meter;
    panel->progressBar = drain;
    panel->iqGroup = iq;
    panel->barGroup = bar;
    root->SetActive(true);
    return panel;
}

void GameMetersPanel::Awake() {
    // A missing meter is skipped; its start event is what would fade the row in.
    if (AnimatedSliderIQ* meter = iqMeter.Get()) mIqStarted = meter->OnStartedEvent.Connect(this, &GameMetersPanel::onIqStarted);
    if (AnimatedProgressBar* bar = progressBar.Get())
        mBarStarted = bar->OnStartedEvent.Connect(this, &GameMetersPanel::onBarStarted);
}

void GameMetersPanel::kill() {
    // Stops the fades where they are, so a row may be left partly visible.
    mIqFade.Kill();
    mBarFade.Kill();
}

void GameMetersPanel::onIqStarted() {
    // The fade runs from the current alpha, so another start of a fully shown row makes no visible
    // change.
    if (engine::CanvasGroup* g = iqGroup.Get()) mIqFade = ui::UITweens::Fade(g, 1.0f, 0.3f).SetEase(engine::Ease::Linear);
}

void GameMetersPanel::onBarStarted() {
    // Uses its own handle, so both rows can fade at the same time.
    if (engine::CanvasGroup* g = barGroup.Get()) mBarFade = ui::UITweens::Fade(g, 1.0f, 0.3f).SetEase(engine::Ease::Linear);
}

}  // namespace brenlow::game
