/*
 * Follows the loading screen from its first frame to its removal: how the progress bar moves, how
 * the screen fades out, and how it outlives a scene change. Tests reach it both directly and
 * through the static UIManager calls, which find it by GamePrestartScreen::Instance(). Hiding
 * clears that instance at once but destroys the object only after the fade, so in between the
 * screen exists while UIManager calls no longer affect it.
 */
#include "ui/GamePrestartScreen.h"

#include "ScreensTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::ui::GamePrestartScreen;
using brenlow::ui::UIManager;
using brenlow::ui::UIScreenBuilder;

class GamePrestartScreenTest : public quarrow::test::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        screen = UIScreenBuilder::BuildPrestartScreen("");
        slider = screen->progressSlider.Get();
        Frame();  // the load routine's first step sets 0.2
    }
    GamePrestartScreen* screen = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(GamePrestartScreenTest, StartsShownWithAnEmptyBarAndMovesToAFifthOnceTheSceneIsLoaded) {
    EXPECT_EQ(GamePrestartScreen::Instance(), screen);
    EXPECT_EQ(screen->cg->alpha, 1.0f);
    // Longer than the 0.2 s glide, so the bar has come to rest.
    Play(0.3);
    EXPECT_NEAR(slider->Value(), 0.2f, 1e-5);
}

TEST_F(GamePrestartScreenTest, ProgressRules) {
    // Expected bar values straight after the call and then 0.25, 1.8 and 3.5 s later, the running
    // totals of the waits in the loop.
    struct Case {
        const char* name;
        float start;
        float cur;
        float next;
        float atOnce;
        float after025;
        float after18;
        float after35;
    };
    // A lower value is set at once and stops; otherwise 0.2 s to curVal, then 3 s creeping to nextVal
    // only when nextVal is above 0 and above curVal.
    const Case cases[] = {
        {"lower value", 0.6f, 0.3f, 0.9f, 0.3f, 0.3f, 0.3f, 0.3f},
        {"no next", 0.2f, 0.5f, 0.0f, 0.2f, 0.5f, 0.5f, 0.5f},
        {"negative next", 0.2f, 0.5f, -1.0f, 0.2f, 0.5f, 0.5f, 0.5f},
        {"next below", 0.2f, 0.5f, 0.4f, 0.2f, 0.5f, 0.5f, 0.5f},
        {"next equal", 0.2f, 0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f},
        {"equal value", 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f},
        {"creeps to next", 0.2f, 0.5f, 0.8f, 0.2f, 0.5f, 0.65f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the bar to the row's start from wherever the last row left it: a drop is
        // immediate and a rise takes 0.2 s. A next value of 0 keeps it from creeping on.
        screen->SetProgressValue(c.start, 0);
        Play(0.3);
        ASSERT_NEAR(slider->Value(), c.start, 1e-5);
        UIManager::GamePrestartScreenSetProgress(c.cur, c.next);
        EXPECT_NEAR(slider->Value(), c.atOnce, 1e-5);
        Play(0.25);
        EXPECT_NEAR(slider->Value(), c.after025, 0.02f);
        Play(1.55);
        // In the creeping row 1.6 s of the 3 s creep have passed, a little over half of the way
        // from 0.5 to 0.8, so about 0.65 with some tolerance.
        EXPECT_NEAR(slider->Value(), c.after18, 0.02f);
        Play(1.7);
        // The creep ends at 3.2 s, so the final value can be checked tightly.
        EXPECT_NEAR(slider->Value(), c.after35, 1e-4);
    }
}

TEST_F(GamePrestartScreenTest, HideFadesOutThenCallsBackAndDestroysTheScreenLaterCallsFindNoScreen) {
    // Lets the first glide finish; otherwise the bar would still move by itself and the comparison
    // with the value before the hide would fail.
    Play(0.3);
    int hidden = 0;
    // The id is kept because the screen pointer must not be used once the fade has destroyed the
    // object.
    engine::ObjectId id = screen->GetGameObject()->Id();
    UIManager::HideGamePrestartScreen([&hidden] { ++hidden; });
    EXPECT_EQ(GamePrestartScreen::Instance(), nullptr) << "cleared when hiding starts";
    const float before = slider->Value();
    UIManager::GamePrestartScreenSetProgress(0.9f, 0);
    Play(0.25);
    EXPECT_EQ(slider->Value(), before) << "progress after the hide started does nothing";
    EXPECT_NEAR(screen->cg->alpha, 0.5f, 0.06f);
    EXPECT_EQ(hidden, 0);
    // Makes 0.6 s in total; the fade was about half done at 0.25 s, so it is over by now.
    Play(0.35);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(engine::Object::IsAlive(id));

    int again = 0;
    UIManager::HideGamePrestartScreen([&again] { ++again; });
    EXPECT_EQ(again, 1) << "no screen: called back at once";
}

TEST_F(GamePrestartScreenTest, SurvivesTheChangeToTheMainScene) {
    // Registered before the screen is built, because its load routine needs the scene by name.
    engine::SceneManager::RegisterScene("main", [] { engine::GameObject::Create("MainSceneObject"); });
    // Removes the fixture's screen so that Instance() can only mean the one built next.
    engine::DestroyImmediate(screen->GetGameObject());
    GamePrestartScreen* loading = UIScreenBuilder::BuildPrestartScreen("main");
    Play(0.2);
    EXPECT_NE(engine::GameObject::Find("MainSceneObject"), nullptr);
    ASSERT_EQ(GamePrestartScreen::Instance(), loading);
    // A loose bound, since the bar may still be gliding towards 0.2 at this moment.
    EXPECT_GT(loading->progressSlider->Value(), 0.1f);
}

}  // namespace
