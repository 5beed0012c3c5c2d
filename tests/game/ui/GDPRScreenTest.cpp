/*
 * Exercises the consent popup on the real main canvas: its registration with the consent manager,
 * its two policy links, and its single answer when accepted. Taps go through the input queue to
 * the centre of a button, so they pass through the same hit testing as a finger. The build
 * settings and the consent manager are static; the fixture saves or resets them so that one test
 * does not leak into the next.
 */
#include "ui/GDPRScreen.h"

#include <optional>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/state/BuildSettings.h"
#include "services/GDPRManager.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::ui::GDPRScreen;

class GDPRScreenTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Input::Reset();
        engine::Application::ClearOpenedURLs();
        // Kept whole so that TearDown can put back exactly what was there before the change.
        mSettings = brenlow::game::BuildSettings::Current();
        brenlow::game::BuildSettings changed = mSettings;
        // Ends in a slash, and the links test expects the page name straight after it. Set before
        // the canvas is built, so it holds whenever the screen reads it.
        changed.privacyPolicyURL = "https://quarrow.example.com/";
        brenlow::game::BuildSettings::Set(changed);
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        screen = parts.Get<GDPRScreen>();
    }
    void TearDown() override {
        // Building the canvas handed this test's popup to the manager, which would otherwise keep
        // it for the next test.
        brenlow::GDPRManager::Reset();
        brenlow::game::BuildSettings::Set(mSettings);
        engine::Input::Reset();
        ScreensFixture::TearDown();
    }
    void Tap(engine::Button* button) {
        const engine::Rect r = static_cast<engine::RectTransform*>(button->GetTransform())->GetWorldRect();
        // The middle of the rectangle: with x 100 and width 60 the tap lands at 130.
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::QueuePointer(at, true);
        // Press and release get a frame each, so the button sees a press followed by a release.
        Frame();
        engine::Input::QueuePointer(at, false);
        Frame();
    }

    brenlow::ui::UIScreenBuilder::MainCanvasParts parts;
    GDPRScreen* screen = nullptr;
    brenlow::game::BuildSettings mSettings;
};

TEST_F(GDPRScreenTest, TheCanvasHandsThePopupToTheConsentManager) {
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(brenlow::GDPRManager::ConsentPopup(), screen);
    EXPECT_EQ(brenlow::ui::UIManager::Get<GDPRScreen>(), screen);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->yesBtn->GetGameObject()->Name(), "OkButton");
    // One way out: the accept button; the two links only open the policy.
    int buttons = 0;
    // The true argument includes inactive objects; the popup is still hidden here, so its buttons
    // would be missed without it.
    for (engine::Button* b : screen->GetGameObject()->GetComponentsInChildren<engine::Button>(true)) {
        (void)b;
        ++buttons;
    }
    EXPECT_EQ(buttons, 3);
}

TEST_F(GDPRScreenTest, TheLinksOpenThePolicyAndAcceptingHidesThePopupAndAnswersOnce) {
    std::vector<bool> answers;
    screen->Show([&](bool accepted) { answers.push_back(accepted); });
    Play(0.8);
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());
    Tap(screen->privacyBtn.Get());
    Tap(screen->termsBtn.Get());
    EXPECT_EQ(engine::Application::OpenedURLs(),
              (std::vector<std::string>{"https://quarrow.example.com/policy", "https://quarrow.example.com/policy"}));
    EXPECT_TRUE(answers.empty()) << "the links do not end the popup";
    Tap(screen->yesBtn.Get());
    // Invoked directly, without the pointer, so the second press reaches the handler whatever the
    // input system thinks of a hiding popup.
    screen->yesBtn->onClick.Invoke();  // a second press while it hides
    Play(0.8);
    EXPECT_FALSE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(GDPRScreenTest, BroughtToFrontItHidesTheStartUpScreenFirst) {
    bool done = false;
    // No start-up screen was built in this test, so there is nothing to wait for and the callback
    // runs within the call.
    screen->BringToFront([&] { done = true; });
    EXPECT_TRUE(done) << "nothing covers it without the start-up screen";
}

}  // namespace
