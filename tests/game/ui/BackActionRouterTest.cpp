/*
 * Checks what the back action closes, in which order, and when it goes unanswered, on the main
 * canvas the game builds. Popups come first: the top one takes the action even while it is hiding
 * or when it cannot be closed, and registered handlers are asked once no popup is left. Input and
 * the quit request are static, so the fixture resets them before each test. Shows and hides are
 * animated, so a check on a popup's visibility needs enough Play() time first.
 */
#include "ui/BackActionRouter.h"

#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "ui/IBackActionHandler.h"
#include "engine/ui/Button.h"
#include "ui/InfoPopupScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/UILayout.h"
#include "ui/UIScreenBuilder.h"

namespace {

using namespace brenlow::ui;

class BackActionRouterTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::Input::Reset();
        engine::Application::ClearQuitRequest();
        parts = UIScreenBuilder::BuildMainCanvas();
    }
    void TearDown() override {
        engine::Input::Reset();
        ScreensFixture::TearDown();
    }
    // Escape pressed and released, as the window delivers it (Escape, then Back).
    static void Escape() {
        engine::Input::QueueKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::QueueKey(engine::KeyCode::Escape, false);
        Frame();
    }
    static bool Shown(const BaseScreen* s) { return s->GetGameObject()->ActiveSelf(); }

    MainCanvasParts parts;
};

// A handler for a panel that can be open or closed.
struct Panel : IBackActionHandler {
    bool open = false;
    // Refused calls count too, so zero means the router never reached the panel.
    int asked = 0;
    bool OnBackAction() override {
        ++asked;
        // A closed panel declines, which lets Back() report false when nobody else takes the
        // action.
        if (!open) return false;
        open = false;
        return true;
    }
};

// A popup that counts how often its close hook runs.
class CountingPopup : public ClosablePopup {
public:
    int closes = 0;

protected:
    void OnCloseClick() override {
        // Counted before the base hook, which still has to run for the popup to close.
        ++closes;
        ClosablePopup::OnCloseClick();
    }
};

TEST_F(BackActionRouterTest, EscapeClosesTheTopPopupThenTheOneBelowAndOtherwiseDoesNothing) {
    ASSERT_NE(parts.backRouter, nullptr);
    EXPECT_EQ(BackActionRouter::Current(), parts.backRouter);
    // Nothing open: nothing happens, and the game does not quit.
    Escape();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_TRUE(BaseScreen::ActivePopups().empty());

    InfoPopupScreen* info = parts.Get<InfoPopupScreen>();
    engine::GameObject* window = nullptr;
    auto* options = UILayout::Popup<CountingPopup>(parts.root->GetTransform(), "CountingPopup", {888, 680}, window);
    options->closeBtn = UILayout::CloseButton(window);
    int okCallbacks = 0;
    info->Show("Title", "Text", [&okCallbacks] { ++okCallbacks; });
    Play(0.6);
    options->Show(nullptr);
    // Info has to hide before options can show, so this wait spans two animations in a row.
    Play(1.2);
    ASSERT_TRUE(Shown(options));
    ASSERT_FALSE(Shown(info));

    Escape();
    Escape();  // during the hide: taken, nothing more closes
    Play(1.0);
    EXPECT_FALSE(Shown(options));
    EXPECT_TRUE(Shown(info)) << "the covered popup comes back and is not closed by the second press";
    EXPECT_EQ(options->closes, 1) << "a popup already hiding is not closed again";
    EXPECT_EQ(okCallbacks, 0);

    Escape();
    Play(0.6);
    EXPECT_FALSE(Shown(info));
    EXPECT_EQ(okCallbacks, 1) << "back does what OK does";
    EXPECT_TRUE(BaseScreen::ActivePopups().empty());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(BackActionRouterTest, APopupWithoutAWayToCloseKeepsTheBackActionAndPanelsComeAfterPopups) {
    Panel panel;
    parts.backRouter->Register(&panel);
    parts.backRouter->Register(&panel);
    // The need-load popup is a gate: back leaves it open, and the panel under it is not asked.
    NeedLoadLevelScreen* gate = parts.Get<NeedLoadLevelScreen>();
    gate->Show(nullptr);
    Play(0.6);
    // Opened so that it would close if asked; only the gate above it prevents that.
    panel.open = true;
    Escape();
    Play(0.6);
    EXPECT_TRUE(Shown(gate));
    EXPECT_EQ(panel.asked, 0);
    EXPECT_TRUE(panel.open);

    // Back cannot remove the gate, so the test empties the stack itself. Deactivating the object
    // is a separate step that only takes it off the screen.
    BaseScreen::ClearActivePopups();
    gate->GetGameObject()->SetActive(false);
    EXPECT_TRUE(parts.backRouter->Back()) << "no popup: the open panel closes";
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(panel.asked, 1) << "registered once";
    EXPECT_FALSE(parts.backRouter->Back()) << "nothing open any more";
    parts.backRouter->Unregister(&panel);
    // Reopened because a closed panel would also give false; now only the missing registration
    // explains the result.
    panel.open = true;
    EXPECT_FALSE(parts.backRouter->Back());
    EXPECT_TRUE(panel.open);
}

TEST_F(BackActionRouterTest, TheRatePopupClosesThroughItsCloseHook) {
    RateGameScreen* rate = parts.Get<RateGameScreen>();
    rate->Show(nullptr);
    // The popup must be fully up first, since a press during an animation may be taken without
    // closing anything.
    Play(1.0);
    ASSERT_TRUE(Shown(rate));
    Escape();
    Play(1.0);
    EXPECT_FALSE(Shown(rate));
    EXPECT_TRUE(BaseScreen::ActivePopups().empty());
}

}  // namespace
