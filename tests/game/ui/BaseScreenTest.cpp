/*
 * Pins down how a screen shows and hides: the order of its callbacks and events, what interrupting
 * an animation does, and how popups stack. Each test builds bare screens with a chosen set of
 * animated parts, advances time with Play(), and compares one journal that receives both the
 * events, written as "A:hide", and the callbacks, written as plain text. Comparing the whole
 * journal also proves that nothing extra fired. The popup stack is static and shared by all
 * screens, so tests look at it through BaseScreen::ActivePopups().
 */
#include "ui/BaseScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using brenlow::ui::BaseScreen;
using brenlow::ui::IBaseScreen;

/// A screen whose show and hide operations are open to the test and whose events go to a journal.
class TestScreen : public BaseScreen {
public:
    using BaseScreen::hidePopup;
    using BaseScreen::hideScreen;
    using BaseScreen::hideWindowOnly;
    using BaseScreen::showPopup;
    using BaseScreen::showScreen;
    using BaseScreen::showWindowOnly;

    std::vector<std::string>* journal = nullptr;
    std::string label;

    void Note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }

protected:
    void setScreenType() override { SetCurrentScreenType(ScreenTypes::Other); }
    // A "?" is added when an event carries a screen other than its own, so the journal comparisons
    // check the sender as well.
    void OnScreenCreated() override {
        OnShowStartEvent.Add(this, [this](IBaseScreen* s) { Note(s == this ? "showStart" : "showStart?"); });
        OnShowDoneEvent.Add(this, [this](IBaseScreen* s) { Note(s == this ? "showDone" : "showDone?"); });
        OnHideEvent.Add(this, [this](IBaseScreen* s) { Note(s == this ? "hide" : "hide?"); });
    }
};

// Which of the two animated parts a test screen gets; with neither, a show or hide ends within the
// call.
struct Parts {
    bool dimmer;
    bool window;
};

class BaseScreenTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
    }

    // Builds the object inactive, so the label, journal and parts are in place before the screen
    // is first activated and its creation hook runs. Parts that are not asked for stay null on the
    // screen.
    TestScreen* Make(const std::string& label, Parts parts, bool popup) {
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(label, canvasGo->GetTransform());
        go->SetActive(false);
        auto* screen = go->AddComponent<TestScreen>();
        screen->label = label;
        screen->journal = &journal;
        screen->isPopup = popup;
        if (parts.dimmer) {
            auto* dim = engine::GameObject::CreateWith<engine::RectTransform>("Dimmer", go->GetTransform())
                            ->AddComponent<engine::Image>();
            // Starts fully transparent, so any alpha above zero later on was put there by a show.
            dim->color = {0, 0, 0, 0};
            screen->backgroundFaderImg = dim;
        }
        if (parts.window) {
            screen->windowRt = static_cast<engine::RectTransform*>(
                engine::GameObject::CreateWith<engine::RectTransform>("Window", go->GetTransform())->GetTransform());
        }
        return screen;
    }

    // Needs a window, as Alpha() needs a dimmer; tests that loop over the part sets check for the
    // part before calling.
    static float Scale(TestScreen* s) { return s->windowRt->LocalScale().x; }
    static float Alpha(TestScreen* s) { return s->backgroundFaderImg->color.a; }
    static bool Active(TestScreen* s) { return s->GetGameObject()->ActiveSelf(); }

    // The text is copied into the action because the action may run many frames after this call
    // returns.
    BaseScreen::Action Note(const std::string& what) {
        return [this, what] { journal.push_back(what); };
    }

    engine::GameObject* canvasGo = nullptr;
    std::vector<std::string> journal;
};

using Strings = std::vector<std::string>;

// The sets with at least one animated part. The set with none finishes at once and has its own
// test.
const Parts kAnimated[] = {{true, false}, {false, true}, {true, true}};

TEST_F(BaseScreenTest, HidingDuringTheShowKillsItsCallbackAndShowDone) {
    for (Parts parts : kAnimated) {
        SCOPED_TRACE(testing::Message() << "dimmer " << parts.dimmer << " window " << parts.window);
        journal.clear();
        TestScreen* s = Make("A", parts, false);
        s->showScreen(Note("shown"));
        // Half of the 0.4 s that the shortest show takes, so the hide below interrupts it.
        Play(0.2);
        EXPECT_TRUE(Active(s));
        s->hideScreen(Note("hidden"));
        EXPECT_TRUE(Active(s)) << "the screen stays up while its hide animation runs";
        Play(1.0);
        EXPECT_FALSE(Active(s));
        // Neither "shown" nor "A:showDone" appears, and the hide callback comes before the hide
        // event.
        EXPECT_EQ(journal, (Strings{"A:showStart", "hidden", "A:hide"}));
    }
}

TEST_F(BaseScreenTest, ShowingTwiceRestartsFromNothingAndOnlyTheSecondCallbackRuns) {
    TestScreen* s = Make("A", {true, true}, false);
    s->showScreen(Note("first"));
    Play(0.25);
    EXPECT_GT(Scale(s), 0.3f);
    EXPECT_GT(Alpha(s), 0.2f);
    s->showScreen(Note("second"));
    EXPECT_EQ(Scale(s), 0.0f);
    EXPECT_EQ(Alpha(s), 0.0f);
    // Now 0.55 s after the first show, when it would have ended, but only 0.3 s into the second. A
    // surviving first animation would have written "first" by this point.
    Play(0.3);
    EXPECT_EQ(journal, (Strings{"A:showStart", "A:showStart"})) << "the first show's end never comes";
    Play(0.3);
    EXPECT_EQ(journal, (Strings{"A:showStart", "A:showStart", "second", "A:showDone"}));
    EXPECT_FLOAT_EQ(Scale(s), 1.0f);
    EXPECT_NEAR(Alpha(s), s->backFadeValue, 1e-4);
}

TEST_F(BaseScreenTest, ShowEndsWithFullScaleAndTheDimmerAtItsValueThenCallsBackBeforeShowDone) {
    for (Parts parts : kAnimated) {
        journal.clear();
        TestScreen* s = Make("A", parts, false);
        s->showScreen(Note("shown"));
        EXPECT_EQ(journal, (Strings{"A:showStart"}));
        Play(0.35);
        EXPECT_EQ(journal.size(), 1u) << "no animated part is over before 0.4 s";
        // Brings the total to 0.55 s, past the end of the show for each set of parts.
        Play(0.2);
        EXPECT_EQ(journal, (Strings{"A:showStart", "shown", "A:showDone"}));
        if (parts.window) {
            EXPECT_FLOAT_EQ(Scale(s), 1.0f);
        }
        if (parts.dimmer) {
            EXPECT_NEAR(Alpha(s), 0.68f, 1e-4);
        }
    }
}

// With nothing to animate, no Play() is needed: callbacks, events and the stack are all settled
// when the call returns, in the same order as in an animated show.
TEST_F(BaseScreenTest, AScreenWithoutDimmerOrWindowShowsAndHidesWithinTheCall) {
    TestScreen* s = Make("A", {false, false}, true);
    s->showScreen(Note("shown"));
    EXPECT_TRUE(Active(s));
    EXPECT_EQ(journal, (Strings{"A:showStart", "shown", "A:showDone"}));
    s->hideScreen(Note("hidden"));
    EXPECT_FALSE(Active(s));
    EXPECT_EQ(journal, (Strings{"A:showStart", "shown", "A:showDone", "hidden", "A:hide"}));
    EXPECT_TRUE(BaseScreen::ActivePopups().empty());
}

TEST_F(BaseScreenTest, PopupOverPopupHidesTheCoveredOneFirstAndShowsItAgainAfterwards) {
    for (Parts parts : kAnimated) {
        SCOPED_TRACE(testing::Message() << "dimmer " << parts.dimmer << " window " << parts.window);
        journal.clear();
        // The stack outlives one pass of the loop, so each set of parts starts from an empty one.
        BaseScreen::ClearActivePopups();
        TestScreen* a = Make("A", parts, true);
        TestScreen* b = Make("B", parts, true);
        a->showScreen(nullptr);
        Play(0.6);
        // Drops the entries of A's own show, leaving only what B causes.
        journal.clear();

        b->showScreen(Note("B shown"));
        EXPECT_FALSE(Active(b)) << "B waits for A to hide";
        EXPECT_TRUE(Active(a));
        // A stays in the stack while covered; that is how it is found again when B closes.
        ASSERT_EQ(BaseScreen::ActivePopups().size(), 2u);
        // Long enough for A to hide and B to become active, but not for B's show to end.
        Play(0.45);
        EXPECT_FALSE(Active(a));
        EXPECT_TRUE(Active(b));
        Play(0.6);
        EXPECT_EQ(journal, (Strings{"A:hide", "B:showStart", "B shown", "B:showDone"}));

        journal.clear();
        b->hideScreen(Note("B hidden"));
        Play(0.45);
        EXPECT_FALSE(Active(b));
        EXPECT_TRUE(Active(a));
        Play(0.6);
        // The return of A is a full show with its own events, so listeners on a popup must expect
        // showStart more than once.
        EXPECT_EQ(journal, (Strings{"B hidden", "B:hide", "A:showStart", "A:showDone"}));
        ASSERT_EQ(BaseScreen::ActivePopups().size(), 1u);
        EXPECT_EQ(BaseScreen::ActivePopups().back().Get(), a);

        a->hideScreen(nullptr);
        Play(0.5);
        EXPECT_TRUE(BaseScreen::ActivePopups().empty());
    }
}

TEST_F(BaseScreenTest, APopupHiddenWhileWaitingForTheCoveredOneNeverShows) {
    TestScreen* a = Make("A", {true, true}, true);
    TestScreen* b = Make("B", {true, true}, true);
    a->showScreen(nullptr);
    Play(0.6);
    journal.clear();
    b->showScreen(Note("B shown"));
    // A is still hiding here, so B is in the stack but has not been activated.
    Play(0.1);
    b->hideScreen(Note("B hidden"));
    Play(1.5);
    EXPECT_FALSE(Active(b));
    EXPECT_TRUE(Active(a)) << "A comes back as the top of the stack";
    // Only the absence of B's show entries is checked; the journal may hold others, such as those
    // of A hiding and returning.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B shown"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "B:showStart"), 0);
    ASSERT_EQ(BaseScreen::ActivePopups().size(), 1u);
    EXPECT_EQ(BaseScreen::ActivePopups().back().Get(), a);
}

TEST_F(BaseScreenTest, ShowingAPopupAlreadyInTheStackHidesNothingAndIsNotPushedAgain) {
    TestScreen* a = Make("A", {true, true}, true);
    a->showScreen(nullptr);
    Play(0.6);
    journal.clear();
    a->showScreen(Note("again"));
    EXPECT_EQ(BaseScreen::ActivePopups().size(), 1u);
    Play(0.6);
    // There is no "A:hide": a popup that is already on top must not wait for itself to hide, it
    // just restarts its show.
    EXPECT_EQ(journal, (Strings{"A:showStart", "again", "A:showDone"}));
}

TEST_F(BaseScreenTest, ANonPopupNeverEntersTheStack) {
    TestScreen* a = Make("A", {true, true}, true);
    TestScreen* plain = Make("P", {true, true}, false);
    a->showScreen(nullptr);
    Play(0.6);
    journal.clear();
    plain->showScreen(nullptr);
    EXPECT_TRUE(Active(a)) << "a plain screen does not cover the popup";
    EXPECT_EQ(BaseScreen::ActivePopups().size(), 1u);
    plain->hideScreen(nullptr);
    Play(0.5);
    // The hide follows in the same frame, so P never reaches showDone. The lack of any A entry
    // shows that the popup was left alone.
    EXPECT_EQ(journal, (Strings{"P:showStart", "P:hide"}));
}

TEST_F(BaseScreenTest, ADestroyedPopupLeavesTheStack) {
    // Without animated parts the show is over at once, so the destruction meets a settled screen.
    TestScreen* a = Make("A", {false, false}, true);
    a->showScreen(nullptr);
    ASSERT_EQ(BaseScreen::ActivePopups().size(), 1u);
    engine::DestroyImmediate(a->GetGameObject());
    EXPECT_TRUE(BaseScreen::ActivePopups().empty());
}

TEST_F(BaseScreenTest, WindowOnlyOperationsTouchNeitherDimmerNorStackNorEvents) {
    // Made a popup on purpose: a normal show would push it, so the empty stack at the end means
    // something.
    TestScreen* s = Make("A", {true, true}, true);
    s->showWindowOnly(Note("window in"));
    EXPECT_TRUE(Active(s));
    EXPECT_EQ(Alpha(s), 0.0f);
    Play(0.5);
    EXPECT_FLOAT_EQ(Scale(s), 1.0f);
    s->hideWindowOnly(Note("window out"));
    Play(0.4);
    EXPECT_TRUE(Active(s)) << "the screen stays active";
    EXPECT_FLOAT_EQ(Scale(s), 0.0f);
    // The window-only show activated the object, so it is switched off before checking that
    // showPopup does not do the same.
    s->GetGameObject()->SetActive(false);
    s->showPopup(Note("popup in"));
    EXPECT_FALSE(Active(s)) << "showPopup does not activate";
    Play(0.5);
    s->hidePopup(Note("popup out"));
    Play(0.4);
    // Only callbacks are listed, so none of the four operations raised a show or hide event. The
    // popup pair ran to its end although the object was inactive.
    EXPECT_EQ(journal, (Strings{"window in", "window out", "popup in", "popup out"}));
    EXPECT_TRUE(BaseScreen::ActivePopups().empty());
    EXPECT_EQ(Alpha(s), 0.0f);
}

TEST_F(BaseScreenTest, TheWindowSizeIsRecordedWhenTheScreenIsCreated) {
    TestScreen* s = Make("A", {false, true}, false);
    // Set after Make() but before the first activation, so creation still sees this size. Resizing
    // the window after the first show would be too late for DefWindowSize().
    s->windowRt->SetSizeDelta({640, 480});
    s->showScreen(nullptr);
    EXPECT_EQ(s->DefWindowSize(), engine::Vector2(640, 480));
}

}  // namespace
