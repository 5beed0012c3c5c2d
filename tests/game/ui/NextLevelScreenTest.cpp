/*
 * Checks the panel that offers the next level, from its fade-in through the tap to its departure,
 * using queued pointer input instead of direct calls to the button. The button is locked while the
 * panel fades in, accepts one tap, and locks again while the panel leaves. The last test goes
 * through UIManager, which adds clearing the confetti before the caller's callback runs. SetUp
 * builds the whole main canvas, so the manager and the panel work on the same objects.
 */
#include "ui/NextLevelScreen.h"

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::ui::NextLevelScreen;
using brenlow::ui::UIManager;
using brenlow::ui::UIScreenBuilder;

class NextLevelScreenTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // Input is static state that outlives a test, so it is cleared here and in TearDown to
        // keep a queued press from reaching the next test.
        engine::Input::Reset();
        parts = UIScreenBuilder::BuildMainCanvas();
        next = parts.Get<NextLevelScreen>();
        Frame();
    }
    void TearDown() override {
        engine::Input::Reset();
        ScreensFixture::TearDown();
    }
    /// A finger tap on the next button, as the player would do it.
    void TapButton() {
        auto* rt = static_cast<engine::RectTransform*>(next->btn->GetTransform());
        const engine::Rect r = rt->GetWorldRect();
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release each get their own frame, so the button meets the pointer down before
        // it comes up.
        engine::Input::QueuePointer(at, true);
        Frame();
        engine::Input::QueuePointer(at, false);
        Frame();
    }
    bool PanelActive() const { return next->GetGameObject()->ActiveSelf(); }

    UIScreenBuilder::MainCanvasParts parts;
    NextLevelScreen* next = nullptr;
};

TEST_F(NextLevelScreenTest, StartsHiddenAndFadesInWithTheButtonLocked) {
    EXPECT_FALSE(PanelActive());
    int taps = 0;
    next->ShowPanel([&taps] { ++taps; });
    EXPECT_TRUE(PanelActive());
    EXPECT_FALSE(next->btn->IsInteractable());
    Play(0.2);
    TapButton();
    EXPECT_EQ(taps, 0) << "no tap during the fade-in";
    EXPECT_LT(next->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    // The two waits and the two frames of the tap make about 0.53 s, by which time the fade must
    // have ended and unlocked the button.
    Play(0.3);
    EXPECT_TRUE(next->btn->IsInteractable());
    EXPECT_EQ(next->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(NextLevelScreenTest, TheFirstTapRunsTheCallbackOnceLocksTheButtonAndThePanelLeaves) {
    int taps = 0;
    next->ShowPanel([&taps] { ++taps; });
    Play(0.6);
    TapButton();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(next->btn->IsInteractable());
    TapButton();
    EXPECT_EQ(taps, 1) << "a second tap is impossible";
    EXPECT_TRUE(PanelActive()) << "the panel stays for its 0.2 s leave";
    Play(0.25);
    EXPECT_FALSE(PanelActive());
}

TEST_F(NextLevelScreenTest, HidePanelDeactivatesAtOnceAndKillsTheFade) {
    int taps = 0;
    next->ShowPanel([&taps] { ++taps; });
    Play(0.2);
    next->HidePanel();
    EXPECT_FALSE(PanelActive());
    // The wait runs past the moment the fade would have finished, so a fade that survived
    // HidePanel would have set the flag.
    Play(0.5);
    EXPECT_FALSE(next->btn->interactable) << "the killed fade never unlocks the button";
}

TEST_F(NextLevelScreenTest, TheManagersCallbackRunsAfterTheTapOnceTheCelebrationIsGone) {
    parts.confetti->SetActive(true);
    // Starts true, so only a callback that finds the confetti already inactive can turn it false.
    bool confettiAtCallback = true;
    int calls = 0;
    UIManager::ShowNextLevelState([&] {
        ++calls;
        confettiAtCallback = parts.confetti->ActiveSelf();
    });
    Play(0.6);
    EXPECT_EQ(calls, 0);
    TapButton();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(confettiAtCallback);
    UIManager::HideNextLevelState();
    EXPECT_FALSE(PanelActive());
}

}  // namespace
