/*
 * Drives the screen-covering fader through showing, hiding, interruption and destruction, and
 * checks its image alpha, its active flag and how often the callback ran. SetUp puts a
 * transparent, inactive fader on a canvas, and the tests move time on with Play. Covering finishes
 * within the call, while uncovering takes 0.3 s and ends by deactivating the object. Callbacks
 * made through Count add to a counter in the fixture.
 */
#include "ui/GlobalBackground.h"

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using brenlow::ui::GlobalBackground;

class GlobalBackgroundTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        engine::GameObject* canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>();
        go = engine::GameObject::CreateWith<engine::RectTransform>("Fader", canvas->GetTransform());
        img = go->AddComponent<engine::Image>();
        // The tint is not plain white, so a fader that overwrote red, green or blue would fail the
        // colour comparisons.
        img->color = {1, 0.96f, 0.91f, 0};
        fader = go->AddComponent<GlobalBackground>();
        go->SetActive(false);
    }
    engine::GameObject* go = nullptr;
    engine::Image* img = nullptr;
    GlobalBackground* fader = nullptr;
    int calls = 0;
    GlobalBackground::Action Count() {
        return [this] { ++calls; };
    }
};

TEST_F(GlobalBackgroundTest, ShowNowCoversInTheSameFrameKeepingTheColour) {
    fader->ShowNow();
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(img->color, (engine::Color{1, 0.96f, 0.91f, 1}));
    EXPECT_TRUE(fader->IsShowed());
}

TEST_F(GlobalBackgroundTest, ShowAndHideCallBackAtOnceWhenThereIsNothingToDo) {
    struct Case {
        bool startShown;
        bool show;  // else hide
        bool activeAfter;
    };
    // Hiding from the shown state is not listed, since that fades instead of finishing within the
    // call. The second row hides an inactive fader, which must still call back.
    const Case cases[] = {{true, true, true}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << c.startShown << " show " << c.show);
        calls = 0;
        go->SetActive(false);
        fader->Kill();
        if (c.startShown) fader->ShowNow();
        if (c.show) {
            fader->Show(Count());
        } else {
            fader->Hide(Count());
        }
        // No time has been played since the call, so the callback must have run inside it.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(go->ActiveSelf(), c.activeAfter);
        if (c.activeAfter) {
            EXPECT_EQ(img->color.a, 1.0f);
        }
        if (c.startShown) {
            fader->Hide(nullptr);
            Play(0.5);
        }
    }
}

TEST_F(GlobalBackgroundTest, HideFadesOverThreeTenthsThenDeactivatesAndCallsBack) {
    fader->ShowNow();
    fader->Hide(Count());
    EXPECT_FALSE(fader->IsShowed()) << "a hide in progress counts as hidden";
    Play(0.15);
    // Half of 0.3 s gives alpha 0.5. One 60 Hz frame moves alpha by about 0.056, so the tolerance
    // covers a frame either way.
    EXPECT_NEAR(img->color.a, 0.5f, 0.06f);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(calls, 0);
    Play(0.2);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(calls, 1);
    Play(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(GlobalBackgroundTest, ShowDuringTheHideFadeCoversAgainAndTheHideNeverCallsBack) {
    fader->ShowNow();
    fader->Hide(Count());
    Play(0.1);
    int shown = 0;
    fader->Show([&shown] { ++shown; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(img->color.a, 1.0f);
    Play(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(go->ActiveSelf());
}

TEST_F(GlobalBackgroundTest, DeactivatingOrDestroyingTheFaderMidFadeKillsTheFade) {
    // Deactivation has to come first: DestroyImmediate leaves go, img and fader dangling, so no
    // pass could follow it. The counter is not reset between passes.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        if (destroy) {
            fader->ShowNow();
            fader->Hide(Count());
            Play(0.1);
            engine::DestroyImmediate(go);
        } else {
            fader->ShowNow();
            fader->Hide(Count());
            Play(0.1);
            go->SetActive(false);
        }
        Play(0.5);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(GlobalBackgroundTest, SetColorAlphaKeepsTheColour) {
    fader->SetColorAlpha(0.25f);
    EXPECT_EQ(img->color, (engine::Color{1, 0.96f, 0.91f, 0.25f}));
}

}  // namespace
