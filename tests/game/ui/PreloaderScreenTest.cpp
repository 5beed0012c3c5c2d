/*
 * Checks the waiting screen in its two forms, a delayed indicator and a progress slider, and how
 * both are hidden. Show takes the delay before the indicator and then the time after which the
 * screen hides by itself; tests that call Hide themselves pass -1 for the second. Hiding an active
 * screen plays an animation and reports when it is over, so the tests sample states between calls
 * to Play.
 */
#include "ui/PreloaderScreen.h"

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/CirclePreloader.h"
#include "ui/SliderFillImageControl2.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::ui::PreloaderScreen;
using brenlow::ui::UIScreenBuilder;

class PreloaderScreenTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        parts = UIScreenBuilder::BuildMainCanvas();
        preloader = parts.Get<PreloaderScreen>();
    }
    // This asks for visibility through the parents, while ScreenActive reads only the screen
    // object's own flag.
    bool IndicatorShown() const { return preloader->preloader->GetGameObject()->ActiveInHierarchy(); }
    bool SliderShown() const { return preloader->progressSlider->GetGameObject()->ActiveInHierarchy(); }
    bool ScreenActive() const { return preloader->GetGameObject()->ActiveSelf(); }

    UIScreenBuilder::MainCanvasParts parts;
    PreloaderScreen* preloader = nullptr;
};

TEST_F(PreloaderScreenTest, TheIndicatorAppearsOnlyAfterTheDelay) {
    preloader->Show(1, -1);
    EXPECT_TRUE(ScreenActive());
    Play(0.9);
    EXPECT_FALSE(IndicatorShown());
    Play(0.2);
    EXPECT_TRUE(IndicatorShown());
    EXPECT_FALSE(SliderShown());
}

TEST_F(PreloaderScreenTest, HiddenBeforeItsDelayTheIndicatorNeverShowsYetTheHideStillPlays) {
    preloader->Show(1, -1);
    Play(0.5);
    int done = 0;
    preloader->Hide([&done] { ++done; });
    bool everShown = false;
    // Stepping by single frames catches an indicator that is visible for just one of them. The
    // hide began 0.5 s after Show, so the loop ends at 0.95 s, just short of the 1 s delay.
    for (int frame = 0; frame < 27; ++frame) {  // 0.45 s: the 0.2 s indicator fade, then most of the window shrink
        Frame();
        everShown = everShown || IndicatorShown();
    }
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(ScreenActive());
    Play(0.3);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ScreenActive());
    Play(1.0);
    EXPECT_FALSE(everShown || IndicatorShown()) << "the cancelled delayed show never brings the indicator";
    EXPECT_EQ(done, 1);
}

TEST_F(PreloaderScreenTest, HideOnAnInactivePreloaderCompletesWithinTheCall) {
    int done = 0;
    // Nothing is on screen to animate, yet the callback must still run, or a caller waiting for it
    // would hang.
    preloader->Hide([&done] { ++done; });
    EXPECT_EQ(done, 1);
}

TEST_F(PreloaderScreenTest, AnAutomaticHideRunsAfterItsTime) {
    preloader->Show(0, 0.5f);
    Frame();
    EXPECT_TRUE(IndicatorShown());
    Play(0.4);
    EXPECT_TRUE(ScreenActive());
    // The total of about 1.42 s covers the 0.5 s stay and the hide animation after it.
    Play(1.0);
    EXPECT_FALSE(ScreenActive());
}

TEST_F(PreloaderScreenTest, TheProgressFormShowsTheSliderWithItsPercentLabel) {
    preloader->ShowProgress(0, -1);
    EXPECT_TRUE(SliderShown());
    EXPECT_FALSE(IndicatorShown());
    EXPECT_EQ(preloader->progressSlider->sliderText->text, "0%");
    preloader->SetProgressValue(37);
    EXPECT_EQ(preloader->progressSlider->sliderText->text, "37%");
    Play(0.5);
    int done = 0;
    preloader->Hide([&done] { ++done; });
    // The slider disappears within the call, but the callback waits for the rest of the hide
    // animation.
    EXPECT_FALSE(SliderShown()) << "the slider goes at once";
    Play(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(PreloaderScreenTest, TheScreenManagerHandsOutThePreloader) {
    EXPECT_EQ(brenlow::ui::UIManager::GetPreloaderScreen(), preloader);
}

}  // namespace
