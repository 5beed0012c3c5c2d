/*
 * Drives the static calls of the UI manager against a freshly built main canvas and checks which
 * pieces are active and when the callbacks run. The calls find their target through the current
 * manager instance, while the tests look at the same objects through the parts returned by the
 * builder. Time moves by playing frames, so a counter read before Play shows what happened inside
 * the call itself, and one read after it shows what the animation finished. The last test destroys
 * the canvas and checks that the calls still answer with no manager at all.
 */
#include "ui/UIManager.h"

#include "ScreensTestSupport.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UIRaycaster.h"
#include "game/state/GlobalGameData.h"
#include "ui/BoosterHintBtn.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinalCheckMark.h"
#include "ui/GlobalBackground.h"
#include "ui/HintPanel.h"
#include "ui/InfoPopupScreen.h"
#include "ui/LevelText.h"
#include "ui/MainCanvas.h"
#include "ui/NextLevelScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/ScreenBlocker.h"
#include "ui/SettingsPanel.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::game::GlobalGameData;
using brenlow::ui::DailyHintScreen;
using brenlow::ui::GlobalBackground;
using brenlow::ui::InfoPopupScreen;
using brenlow::ui::NeedLoadLevelScreen;
using brenlow::ui::NextLevelScreen;
using brenlow::ui::OptionsScreen;
using brenlow::ui::RateGameScreen;
using brenlow::ui::ScreenBlocker;
using brenlow::ui::UIManager;
using brenlow::ui::UIScreenBuilder;

class UIManagerTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        // The base fixture is set up first, before the canvas is built on top of it.
        ScreensFixture::SetUp();
        parts = UIScreenBuilder::BuildMainCanvas();
    }
    // Reads the object's own active flag, which is the one the manager's calls are expected to
    // switch.
    static bool On(engine::GameObject* go) { return go->ActiveSelf(); }
    UIScreenBuilder::MainCanvasParts parts;
};

TEST_F(UIManagerTest, CreationHidesTheLevelEndPiecesAndTheHintPrompt) {
    EXPECT_EQ(UIManager::Instance(), parts.manager);
    EXPECT_FALSE(On(parts.Get<NextLevelScreen>()->GetGameObject()));
    EXPECT_FALSE(On(parts.confetti));
    EXPECT_FALSE(On(parts.checkMark->GetGameObject()));
    EXPECT_FALSE(On(parts.hintPanel->GetGameObject()));
}

TEST_F(UIManagerTest, LevelStatesSwitchTheirPieces) {
    int shown = 0;
    UIManager::ShowHintPanel([&shown] { ++shown; });
    EXPECT_TRUE(On(parts.hintPanel->GetGameObject()));
    Play(0.6);
    EXPECT_EQ(shown, 1);

    int completed = 0;
    // The hint prompt is still up from the step before, so the callback has to wait: the count is
    // 0 right after the call and 1 after 0.4 s, when the prompt is gone. The confetti does not
    // wait for it.
    UIManager::ShowCompleteLevelState([&completed] { ++completed; });
    EXPECT_TRUE(On(parts.confetti)) << "the celebration shows in the same call";
    EXPECT_EQ(completed, 0);
    Play(0.4);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(On(parts.hintPanel->GetGameObject()));

    int marked = 0;
    UIManager::ShowFinalCheckMark([&marked] { ++marked; });
    EXPECT_TRUE(On(parts.checkMark->GetGameObject()));
    Play(0.6);
    EXPECT_EQ(marked, 1);

    // Starting a level undoes the level-end state in the same call; no time is played before the
    // checks.
    UIManager::ShowStartLevelStateDefault();
    EXPECT_FALSE(On(parts.confetti));
    EXPECT_FALSE(On(parts.checkMark->GetGameObject()));
    EXPECT_TRUE(On(parts.manager->gameUiPanelDefault.Get()));

    // A null callback is accepted. The prompt is raised twice so that both ways of taking it down,
    // the hint state and the plain hide, start from a visible prompt.
    UIManager::ShowHintPanel(nullptr);
    UIManager::ActivateHintState();
    EXPECT_FALSE(On(parts.hintPanel->GetGameObject()));
    UIManager::ShowHintPanel(nullptr);
    UIManager::HideHintPanel();
    EXPECT_FALSE(On(parts.hintPanel->GetGameObject()));
}

TEST_F(UIManagerTest, ACompleteStateWithTheHintPromptAlreadyGoneCallsBackAtOnce) {
    int completed = 0;
    // The prompt is hidden from creation, so there is nothing to wait for and the count is 1 with
    // no time played.
    UIManager::ShowCompleteLevelState([&completed] { ++completed; });
    EXPECT_EQ(completed, 1);
}

TEST_F(UIManagerTest, TheFinalCheckMarkPlayedTwiceCallsBackOnlyForTheSecond) {
    int first = 0;
    int second = 0;
    UIManager::ShowFinalCheckMark([&first] { ++first; });
    // Stops partway through the first animation: a full run is given 0.6 s elsewhere, so at 0.2 s
    // the first callback is still pending when the second call replaces it.
    Play(0.2);
    UIManager::ShowFinalCheckMark([&second] { ++second; });
    // The second call starts the scale over at 1.5 instead of going on from where the first had
    // brought it; at the end it rests at 1.
    EXPECT_FLOAT_EQ(parts.checkMark->GetTransform()->LocalScale().x, 1.5f);
    Play(0.6);
    // The replaced animation drops its callback for good, so a caller must not count on being
    // called back if the mark is shown again too early.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(parts.checkMark->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(UIManagerTest, FaderOperationsGoToTheFader) {
    UIManager::ShowFaderNow();
    EXPECT_TRUE(parts.Get<GlobalBackground>()->IsShowed());
    int shown = 0;
    // The fader is already fully shown by the call above, so this one has nothing to animate and
    // calls back before returning.
    UIManager::ShowFader([&shown] { ++shown; });
    EXPECT_EQ(shown, 1);
    int hidden = 0;
    UIManager::HideFader([&hidden] { ++hidden; });
    Play(0.4);
    // Hiding takes time, and by the end of it the fader object itself is switched off, not just
    // transparent.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(On(parts.Get<GlobalBackground>()->GetGameObject()));
}

TEST_F(UIManagerTest, BlockerCanvasAndGetters) {
    UIManager::ScreenBlockerEnable(true);
    EXPECT_TRUE(On(parts.Get<ScreenBlocker>()->GetGameObject()));
    UIManager::ScreenBlockerEnable(false);
    EXPECT_FALSE(On(parts.Get<ScreenBlocker>()->GetGameObject()));
    // The flag switches the game canvas component, so Enabled is checked here and not the active
    // state of its object.
    UIManager::ActivateGameCamAndCanvas(false);
    EXPECT_FALSE(parts.manager->canvasGameUI->Enabled());
    UIManager::ActivateGameCamAndCanvas(true);
    EXPECT_TRUE(parts.manager->canvasGameUI->Enabled());
    EXPECT_EQ(UIManager::GetBoosterHintBtn(), parts.hintButton);
    EXPECT_EQ(UIManager::GetInfoPopupScreen(), parts.Get<InfoPopupScreen>());
    EXPECT_EQ(UIManager::GetRateGameScreen(), parts.Get<RateGameScreen>());
    EXPECT_EQ(UIManager::GetNeedLoadLevelScreen(), parts.Get<NeedLoadLevelScreen>());
}

TEST_F(UIManagerTest, TheBlockerSwallowsTapsThatWouldOpenTheSettings) {
    engine::Input::Reset();
    // A frame is run before the gear's rectangle is read for the tap point.
    Frame();
    auto* gear = static_cast<engine::RectTransform*>(parts.settingsButton->GetTransform());
    const engine::Rect r = gear->GetWorldRect();
    const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    // The press and the release are queued in separate frames, so the input sees the pointer go
    // down in one frame and up in the next, which makes a click.
    auto tap = [&at] {
        engine::Input::QueuePointer(at, true);
        Frame();
        engine::Input::QueuePointer(at, false);
        Frame();
    };
    UIManager::ScreenBlockerEnable(true);
    // Confirms first that the blocker is the topmost hit at the gear's centre. Without this, a tap
    // that missed the gear would also leave the settings closed and the next check would prove
    // nothing.
    ASSERT_EQ(engine::UIRaycaster::Raycast(at)->GetGameObject(), parts.Get<ScreenBlocker>()->GetGameObject());
    auto* settings = parts.Get<brenlow::ui::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    tap();
    EXPECT_EQ(settings->CurState(), brenlow::ui::SettingsPanel::States::Closed);
    UIManager::ScreenBlockerEnable(false);
    // The same tap at the same point now opens the panel, which shows that the blocker alone had
    // stopped the first one.
    tap();
    EXPECT_EQ(settings->CurState(), brenlow::ui::SettingsPanel::States::Opened) << "without the blocker the gear opens the settings";
    // Input is shared static state, so it is cleared again before the next test.
    engine::Input::Reset();
}

TEST_F(UIManagerTest, TheDailyHintPopupRunsItsCallbackFromTheGetButton) {
    int got = 0;
    UIManager::ShowDailyHintScreen([&got] { ++got; });
    Play(0.6);
    EXPECT_TRUE(On(parts.Get<DailyHintScreen>()->GetGameObject()));
    // Invokes the click event directly, leaving out raycasts and input; the callback is counted
    // once the popup has had time to close.
    parts.Get<DailyHintScreen>()->getBtn->onClick.Invoke();
    Play(0.5);
    EXPECT_EQ(got, 1);
    EXPECT_FALSE(On(parts.Get<DailyHintScreen>()->GetGameObject()));
}

TEST_F(UIManagerTest, TheInfoPopupShowsItsTextsAndItsOkButtonHidesItWithTheStoredCallback) {
    int closed = 0;
    parts.Get<InfoPopupScreen>()->Show("Title", "Description", [&closed] { ++closed; });
    EXPECT_EQ(parts.Get<InfoPopupScreen>()->titleText->text, "Title");
    EXPECT_EQ(parts.Get<InfoPopupScreen>()->descrText->text, "Description");
    // Lets the popup finish appearing before its button is used.
    Play(0.6);
    parts.Get<InfoPopupScreen>()->okBtn->onClick.Invoke();
    Play(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(On(parts.Get<InfoPopupScreen>()->GetGameObject()));
}

TEST_F(UIManagerTest, TheLevelCaptionAndTheHintBadgeFollowTheGameState) {
    GlobalGameData::SetLevel(7);
    GlobalGameData::SetBoosterHintCount(2);
    Frame();
    auto* caption = parts.topPanel->GetGameObject()->GetComponentInChildren<brenlow::ui::LevelText>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<engine::Text>()->text, "Level 7");
    GlobalGameData::SetLevel(8);
    // No frame runs between the change of level and this check, so the caption has to follow the
    // change itself and not a per-frame update.
    EXPECT_EQ(caption->GetComponent<engine::Text>()->text, "Level 8");
    EXPECT_EQ(parts.hintButton->countText->text, "2");
    EXPECT_TRUE(parts.hintButton->countBadge->ActiveSelf());
    EXPECT_FALSE(parts.hintButton->adsPanel->ActiveSelf());
    // At zero hints the count badge gives way to the ads panel; the two are never both expected,
    // and the swap again needs no frame.
    GlobalGameData::SetBoosterHintCount(0);
    EXPECT_FALSE(parts.hintButton->countBadge->ActiveSelf());
    EXPECT_TRUE(parts.hintButton->adsPanel->ActiveSelf());
}

TEST_F(UIManagerTest, MainCanvasReportsItsReferenceAndItsRectangle) {
    Frame();
    auto* mc = brenlow::ui::MainCanvas::Instance();
    ASSERT_EQ(mc, parts.mainCanvas);
    EXPECT_EQ(mc->Width(), 1080.0f);
    EXPECT_EQ(mc->Height(), 1920.0f);
    // The rectangle is the laid-out size and gets a tolerance, while the reference size above is
    // compared exactly.
    EXPECT_NEAR(mc->RectWidth(), 1080.0f, 0.5f);
    EXPECT_NEAR(mc->RectHeight(), 1920.0f, 0.5f);
}

TEST_F(UIManagerTest, WithoutAScreenManagerEveryCallbackStillRunsAtOnce) {
    // Destroying the root takes the manager with it, and the instance must read null afterwards,
    // not point at the dead object.
    engine::DestroyImmediate(parts.root);
    ASSERT_EQ(UIManager::Instance(), nullptr);
    int calls = 0;
    auto count = [&calls] { ++calls; };
    UIManager::ShowFader(count);
    UIManager::HideFader(count);
    UIManager::ShowNextLevelState(count);
    UIManager::ShowFinalCheckMark(count);
    UIManager::ShowHintPanel(count);
    UIManager::ShowCompleteLevelState(count);
    UIManager::ShowDailyHintScreen(count);
    UIManager::HideGamePrestartScreen(count);
    // Eight calls share one counter and no time is played, so 8 means that none of them dropped
    // its callback or put it off. A caller waiting on a callback therefore cannot hang when there
    // is no canvas.
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(UIManager::GetPreloaderScreen(), nullptr);
}

}  // namespace
