// The small interface components the screens are made of: the canvas match, the percent slider, the
// circular indicator, the restart button, the speech bubbles and the component registration.

#include <string>

#include "ScreensTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/CanvasAspectMatch.h"
#include "ui/CirclePreloader.h"
#include "ui/HintBubble.h"
#include "ui/HintBubblesPanel.h"
#include "ui/OnFailRestartBtn.h"
#include "ui/PreloaderScreen.h"
#include "ui/RegisterUIScreenComponents.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using namespace brenlow::ui;

// The canvas is built after the base SetUp, which resets and reinstalls the engine modules, so
// `parts` belongs to the fresh scene and not to one about to be wiped. The canvas test below
// builds nothing and does without this fixture.
class ScreenWidgetsTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        parts = UIScreenBuilder::BuildMainCanvas();
    }
    UIScreenBuilder::MainCanvasParts parts;
};

// The expected match follows from comparing width to height with the reference 1080/1920 = 0.5625.
// A ratio at or below it gives 0, as with 540x960 (the same 0.5625) and 1080x2340 (about 0.46). A
// larger one gives 1, as with 1536x2048 (0.75). The zero width checks that a degenerate window
// still yields 0. The comparison is exact, so values between 0 and 1 fail.
TEST(CanvasAspectMatchTest, TallerWindowsKeepTheWidthWiderOnesTheHeight) {
    struct Case {
        float w, h, match;
    };
    const Case cases[] = {{1080, 1920, 0}, {1080, 2340, 0}, {540, 960, 0}, {1536, 2048, 1}, {1200, 1600, 1},
                          {1920, 1080, 1}, {0, 100, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CanvasAspectMatch::MatchFor(c.w, c.h, 1080, 1920), c.match) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenWidgetsTest, ThePercentSliderSwitchesItsFillBelowTheThreshold) {
    SliderFillImageControl2* control = parts.Get<PreloaderScreen>()->progressSlider.Get();
    control->GetGameObject()->SetActive(true);
    auto* slider = control->GetComponent<engine::Slider>();
    auto* fill = slider->fillRect->GetComponent<engine::Image>();
    struct Case {
        int percent;
        const char* label;
        engine::DrawImageMode type;
        float max;
    };
    // One control runs through all the rows, so their order matters: it crosses the threshold
    // upwards, downwards and upwards again. 9 and 10 pin the border, with 10 already on the
    // greater side. After 5 the maximum is 0.1 while 50 needs a value of 0.5, so the Value check
    // also catches a value still held down by the previous maximum.
    const Case cases[] = {{5, "5%", control->typeLess, 0.1f},
                          {50, "50%", control->typeGreater, 1.0f},
                          {9, "9%", control->typeLess, 0.1f},
                          {10, "10%", control->typeGreater, 1.0f},
                          {100, "100%", control->typeGreater, 1.0f}};
    for (const Case& c : cases) {
        control->SetValue(c.percent);
        EXPECT_EQ(control->sliderText->text, c.label);
        EXPECT_EQ(fill->type, c.type) << c.percent;
        EXPECT_FLOAT_EQ(slider->MaxValue(), c.max) << c.percent;
        EXPECT_FLOAT_EQ(slider->Value(), c.percent * 0.01f);
    }
}

TEST_F(ScreenWidgetsTest, AnimatingTheSliderToZeroFromAPartialValueCountsUpToAHundredFirst) {
    SliderFillImageControl2* control = parts.Get<PreloaderScreen>()->progressSlider.Get();
    control->GetGameObject()->SetActive(true);
    control->SetValue(40);
    float highest = 0;
    // The end state alone would look the same if the slider simply fell from 40 to 0, so the
    // listener records the peak on the way. It is added after SetValue(40), and the recorded
    // values therefore come from the animation.
    control->GetComponent<engine::Slider>()->onValueChanged.Add(&highest, [&highest](float v) {
        highest = std::max(highest, v);
    });
    control->SetValueAnim(0);
    Play(0.4);
    EXPECT_FLOAT_EQ(highest, 1.0f);
    EXPECT_EQ(control->LastPercent(), 0);
    EXPECT_EQ(control->sliderText->text, "0%");
}

TEST_F(ScreenWidgetsTest, TheIndicatorLightsItsCellsInTurnAndHidingMidFadeFadesFromWhereItIs) {
    CirclePreloader* circle = parts.Get<PreloaderScreen>()->preloader.Get();
    parts.Get<PreloaderScreen>()->GetGameObject()->SetActive(true);
    circle->ShowAnimate();
    EXPECT_TRUE(circle->GetGameObject()->ActiveSelf());
    EXPECT_EQ(circle->cg->alpha, 0.0f);
    Play(0.1);
    // Halfway through the 0.2 s fade the alpha should be near 0.5; the wide bounds leave room for
    // easing and frame steps. The value is kept because the hide must start from it: a fade out
    // that first jumped to 1 would exceed `mid` on the next frame.
    const float mid = circle->cg->alpha;
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.8f);
    int done = 0;
    circle->HideAnimate([&done] { ++done; });
    Frame();
    EXPECT_LE(circle->cg->alpha, mid);
    Play(0.25);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(circle->GetGameObject()->ActiveSelf());

    circle->ShowAnimate();
    Play(0.45);  // fade 0.2 s, pause 0.1 s, then one cell each 0.1 s
    // At 0.45 s the fade and pause have used 0.3 s, which leaves 0.15 s of lighting at 0.1 s a
    // cell. The range of 1 to 3 absorbs frame rounding, yet still fails if no cell lights or if
    // they all light together.
    int lit = 0;
    for (auto& cell : circle->activeCells) lit += cell->ActiveSelf() ? 1 : 0;
    EXPECT_GE(lit, 1);
    EXPECT_LE(lit, 3);
    // No frame is run after this call, so the object has to be inactive as soon as it returns.
    circle->HideImmediate();
    EXPECT_FALSE(circle->GetGameObject()->ActiveSelf());
}

TEST_F(ScreenWidgetsTest, TheRestartButtonSlidesInAfterTwoSecondsAndUnlocksWhenInPlace) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Restart", parts.root->GetTransform());
    go->AddComponent<engine::Image>();
    auto* btn = go->AddComponent<engine::Button>();
    auto* cg = go->AddComponent<engine::CanvasGroup>();
    auto* restart = go->AddComponent<OnFailRestartBtn>();
    // The two heights differ from each other and from the starting y of 0, so each position check
    // shows which one was applied. The x of 40 must survive both, since the component is given
    // heights only.
    restart->showPosY = 300;
    restart->hidePosY = 100;
    auto* rt = static_cast<engine::RectTransform*>(go->GetTransform());
    rt->SetAnchoredPosition({40, 0});
    restart->ShowWithDelay();
    EXPECT_EQ(cg->alpha, 0.0f);
    EXPECT_FALSE(btn->interactable);
    EXPECT_EQ(rt->AnchoredPosition(), engine::Vector2(40, 100));
    // Times add up from the call: at 1.9 s the delay still holds, at 2.25 s the fade is under way
    // with the button locked, and at 2.65 s everything is in place.
    Play(1.9);
    EXPECT_EQ(cg->alpha, 0.0f);
    Play(0.35);
    EXPECT_GT(cg->alpha, 0.2f);
    EXPECT_FALSE(btn->interactable);
    Play(0.4);
    EXPECT_EQ(cg->alpha, 1.0f);
    EXPECT_EQ(rt->AnchoredPosition(), engine::Vector2(40, 300));
    EXPECT_TRUE(btn->interactable);

    // The button is unlocked from the first run, so this call has to lock it again. Switching the
    // object off after 1 s, still within the delay, must end the sequence for good: 3 s after the
    // call, past the 2.65 s that sufficed before, it is still locked.
    restart->ShowWithDelay();
    Play(1.0);
    go->SetActive(false);
    go->SetActive(true);
    Play(2.0);
    EXPECT_FALSE(btn->interactable) << "deactivation killed the slide";
}

TEST_F(ScreenWidgetsTest, BubblesOfOneGroupOnlyChangeTheirText) {
    HintBubblesPanel* panel = parts.Get<HintBubblesPanel>();
    UIManager::ShowBubble("first", {100, 200}, brenlow::BonusSceneDialogPosType::Center, 1);
    HintBubble* center = panel->mHintBubbleCenter.Get();
    EXPECT_TRUE(center->GetGameObject()->ActiveSelf());
    // The position is taken after the first bubble is placed. The second call passes other
    // coordinates but the same group, 1, so only the text may differ; the third passes group 2 and
    // another side, which swaps the bubble.
    const engine::Vector3 at = center->GetTransform()->Position();
    UIManager::ShowBubble("second", {300, 400}, brenlow::BonusSceneDialogPosType::Center, 1);
    EXPECT_EQ(center->mText->text, "second");
    EXPECT_EQ(center->GetTransform()->Position(), at);
    UIManager::ShowBubble("third", {300, 400}, brenlow::BonusSceneDialogPosType::Right, 2);
    EXPECT_FALSE(center->GetGameObject()->ActiveSelf()) << "another bubble hides the one shown";
    EXPECT_TRUE(panel->mHintBubbleLeft->GetGameObject()->ActiveSelf()) << "Right opens the left-tailed bubble";
    UIManager::HideBubble();
    EXPECT_FALSE(panel->mHintBubbleLeft->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->CurGroup(), -1);
}

TEST_F(ScreenWidgetsTest, EveryScreenComponentIsRegisteredAndACopyOfTheCanvasIsWiredToItself) {
    // Both registrations come before the lookups by name, since the engine's own components and
    // the screens' are registered separately.
    engine::RegisterUIComponents();
    RegisterUIScreenComponents();
    for (const char* name : {"GlobalBackground", "ScreenBlocker", "MainCanvas", "UIManager", "GamePrestartScreen",
                             "PreloaderScreen", "NextLevelScreen", "NextBtnIconIdleAnim", "LevelText", "OnFailRestartBtn",
                             "InfoPopupScreen", "CirclePreloader", "SliderFillImageControl2", "HintPanel", "HintBubble",
                             "HintBubblesPanel", "BoosterHintBtn", "FinalCheckMark", "DailyHintScreen", "RateGameScreen",
                             "OptionsScreen", "NeedLoadLevelScreen", "CanvasAspectMatch"}) {
        EXPECT_NE(engine::ComponentRegistry::FindByName(name), nullptr) << name;
    }
    // Copying must remap the references inside the tree. The copy's preloader has to sit under the
    // copy's manager, and its first cell must differ from the original's; a shared cell would mean
    // that animating one canvas changes the other. UIManager::Instance() is expected to point at
    // the copy, so UIManager::Get finds the new screens while `parts` still leads to the old ones.
    engine::GameObject* copy = engine::Instantiate(parts.root);
    ASSERT_NE(copy, nullptr);
    auto* manager = copy->GetComponent<UIManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(UIManager::Instance(), manager);
    PreloaderScreen* preloader = UIManager::Get<PreloaderScreen>();
    ASSERT_NE(preloader, nullptr);
    EXPECT_NE(preloader, parts.Get<PreloaderScreen>());
    EXPECT_EQ(preloader->GetGameObject()->GetComponentInParent<UIManager>(true), manager);
    EXPECT_EQ(preloader->preloader->activeCells.size(), 12u);
    EXPECT_NE(preloader->preloader->activeCells[0].Get(), parts.Get<PreloaderScreen>()->preloader->activeCells[0].Get());
}

}  // namespace
