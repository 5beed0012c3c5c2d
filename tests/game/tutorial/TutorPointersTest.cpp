// The tutorial overlay and its pointers: the focus spot, the fader, the bouncing arrow, the caption and
// the tapping hand, on the main canvas.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/TutorArrow.h"
#include "game/TutorFocusControl.h"
#include "game/TutorHand.h"
#include "game/TutorInfoText.h"
#include "game/TutorialGameUI.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/BoosterHintBtn.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::TutorHand;
using brenlow::game::TutorArrow;
using brenlow::game::TutorFocusControl;
using brenlow::game::TutorialGameUI;
using brenlow::game::TutorInfoText;

// Builds the whole main canvas for each test and takes the overlay from it, so the pointers are
// tested with the wiring the builder gives them.
class TutorPointersTest : public quarrow::test::ScreensFixture {
protected:
    // A fatal failure here keeps the test body from running, which is why the tests use ui and
    // focus without checking them. The check on ui has to come before focus is read through it.
    void SetUp() override {
        ScreensFixture::SetUp();
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        ui = parts.Get<TutorialGameUI>();
        ASSERT_NE(ui, nullptr);
        focus = ui->focusControl.Get();
        ASSERT_NE(focus, nullptr);
    }
    // Reads the object's own flag, so a hidden parent makes no difference.
    static bool Shown(const engine::Component* c) { return c->GetGameObject()->ActiveSelf(); }
    // The material the spot's image draws with, read directly so that a test can compare the
    // component's fields with what is shown.
    engine::Material& Mat() const { return *focus->Image->material; }
    // Reads x alone, which stands for the whole scale where the pointers grow and shrink evenly.
    float Scale(const engine::Component* c) const { return c->GetTransform()->LocalScale().x; }

    brenlow::ui::MainCanvasParts parts;
    TutorialGameUI* ui = nullptr;
    TutorFocusControl* focus = nullptr;
};

TEST_F(TutorPointersTest, TheOverlayStartsWithEverythingHidden) {
    Frame();
    EXPECT_TRUE(ui->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(ui->FaderImg->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(focus));
    EXPECT_FALSE(Shown(ui->arrow.Get()));
    EXPECT_FALSE(Shown(ui->infoText.Get()));
    EXPECT_FALSE(Shown(ui->tapHand.Get()));
    EXPECT_EQ(ui->infoText->GetGameObject()->Name(), "TutorInfoText");
}

// The spot's fields follow its material while a tween runs; NewPos and NewRadius hold the target.
TEST_F(TutorPointersTest, FocusFieldsStayInStepWithTheMaterialWhileTheyTween) {
    focus->GetGameObject()->SetActive(true);  // made with the default radius, centred
    EXPECT_FLOAT_EQ(focus->Radius(), 3.5f);
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Radius"), 3.5f);
    EXPECT_EQ(Mat().GetVector("_Position"), engine::Vector4(0, 0, 0, 0));
    int done = 0;
    focus->TweenFocus({0.5f, -0.4f}, 1.5f, [&] { ++done; });
    EXPECT_FLOAT_EQ(focus->NewRadius(), 1.5f);
    EXPECT_EQ(focus->NewPos(), engine::Vector2(0.5f, -0.4f));
    // Stops partway, so radius and position must lie strictly between start and target and the
    // callback must not have run. The further 0.2 s takes the tween past its end.
    Play(0.15);
    EXPECT_LT(focus->Radius(), 3.5f);
    EXPECT_GT(focus->Radius(), 1.5f);
    EXPECT_FLOAT_EQ(focus->Radius(), Mat().GetFloat("_Radius")) << "the field reads what the spot shows";
    EXPECT_FLOAT_EQ(focus->Position().x, Mat().GetVector("_Position").x);
    EXPECT_GT(focus->Position().x, 0.0f);
    EXPECT_LT(focus->Position().x, 0.5f);
    EXPECT_EQ(done, 0);
    Play(0.2);
    EXPECT_FLOAT_EQ(focus->Radius(), 1.5f);
    EXPECT_EQ(focus->Position(), engine::Vector2(0.5f, -0.4f));
    EXPECT_EQ(Mat().GetVector("_Position"), engine::Vector4(0.5f, -0.4f, 0, 0));
    EXPECT_EQ(done, 1);
    // The radius scaled by screen height over 13: on a screen 960 pixels high, 1.5 becomes 1.5 *
    // 960 / 13, about 110.8.
    EXPECT_FLOAT_EQ(focus->CamRadius(), 1.5f * static_cast<float>(engine::Screen::Height()) / 13.0f);

    // A new tween replaces the running one, whose callback never runs.
    int first = 0, second = 0;
    focus->TweenRadius(6, [&] { ++first; });
    // Short enough that the first tween is still running when the second replaces it. The 0.5 s
    // that follow would have let both finish, so first staying at 0 shows that its callback was
    // dropped.
    Play(0.1);
    focus->TweenRadius(2, [&] { ++second; });
    Play(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(focus->Radius(), 2);
    EXPECT_FLOAT_EQ(focus->NewRadius(), 2);

    focus->SetAspect(16.0f / 9.0f);
    focus->SetSmoothStep(0.3f);
    focus->UpdateRadius(2);
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Aspect"), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(Mat().GetFloat("_SmoothStep"), 0.3f);
    // The argument is not written as it stands: 2 arrives in the material as 7, which is twice the
    // default radius of 3.5.
    EXPECT_FLOAT_EQ(Mat().GetFloat("_Radius"), 7.0f);
}

TEST_F(TutorPointersTest, TheOverlayOpensTheSpotOnAViewportPointAndClosesItWide) {
    // The routine runs up to its first wait inside StartRoutine, so the spot is already active and
    // wide open before any frame is played.
    ui->StartRoutine(ui->showFocus({0.75f, 0.25f}, 1.2f));
    EXPECT_TRUE(Shown(focus));
    EXPECT_FLOAT_EQ(focus->Radius(), 20) << "opened wide first";
    const engine::Vector2 canvas = static_cast<engine::RectTransform*>(parts.root->GetTransform())->Size();
    // The aspect is height over width, taken from the canvas's own size.
    EXPECT_FLOAT_EQ(focus->Aspect(), canvas.y / canvas.x);
    Play(0.35);
    EXPECT_NEAR(focus->Radius(), 1.2f, 1e-5f);
    // Viewport coordinates run from 0 to 1 and the spot's from -1 to 1 with the centre at 0, so
    // each is doubled and reduced by 1: 0.75 becomes 0.5 and 0.25 becomes -0.5.
    EXPECT_NEAR(focus->Position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(focus->Position().y, -0.5f, 1e-5f);
    int hidden = 0;
    // Closing widens the spot to a radius of 40, and only at the end hides the object and calls
    // back. Halfway through, at 0.15 s, it must still be active.
    ui->hideTutorFocus([&] { ++hidden; });
    Play(0.15);
    EXPECT_TRUE(Shown(focus));
    Play(0.2);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(Shown(focus));
    EXPECT_NEAR(focus->Radius(), 40, 1e-4f);
}

TEST_F(TutorPointersTest, TheFaderDarkensToSevenTenthsAndHidesWhenUndarkened) {
    ui->StartRoutine(ui->showFader());
    engine::Image* fader = ui->FaderImg.Get();
    EXPECT_TRUE(fader->GetGameObject()->ActiveSelf());
    Play(0.35);
    EXPECT_NEAR(fader->color.a, 0.7f, 1e-4f);
    ui->StartRoutine(ui->hideFader());
    Play(0.1);
    // While it fades out the image stays active and visible. The object is switched off only once
    // the fade is over, between 0.1 and 0.25 s after the start.
    EXPECT_GT(fader->color.a, 0.1f);
    EXPECT_TRUE(fader->GetGameObject()->ActiveSelf());
    Play(0.15);
    EXPECT_FALSE(fader->GetGameObject()->ActiveSelf());
}

TEST_F(TutorPointersTest, ArrowPopsBouncesThreeTimesAndGoesAwayInThreePointSixSeconds) {
    TutorArrow* arrow = ui->arrow.Get();
    arrow->ShowAndHide();
    EXPECT_TRUE(Shown(arrow));
    EXPECT_FLOAT_EQ(Scale(arrow), 0);
    // The steps add up to checks at 0.3, 0.8, 3.4 and 3.7 s, so the last two lie on either side of
    // the 3.6 s at which the arrow goes.
    Play(0.3);
    EXPECT_NEAR(Scale(arrow), 1, 1e-4f);
    Play(0.5);
    EXPECT_NEAR(arrow->imgRt->AnchoredPosition().y, 0, 1e-3f) << "up at the top of the first bounce";
    Play(2.6);
    EXPECT_TRUE(Shown(arrow));
    Play(0.3);
    EXPECT_FALSE(Shown(arrow)) << "gone after 3.6 s";
}

// Showing the arrow while it hides kills the hide (its callback never runs): it grows from nothing,
// turned and placed as asked, and bounces until hidden.
TEST_F(TutorPointersTest, ShowArrowWhileItHidesGrowsItAgainAndItBouncesUntilHidden) {
    TutorArrow* arrow = ui->arrow.Get();
    int shown = 0, hid = 0;
    arrow->ShowArrow({100, 200}, {10, -20}, {1.5f, 1.5f, 1}, {0, 0, 90}, [&] { ++shown; });
    Play(0.35);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(arrow->IsBouncing());
    EXPECT_NEAR(Scale(arrow), 1.5f, 1e-4f);
    // The second pair is an offset added to the first: 100 + 10 gives 110 and 200 - 20 gives 180.
    EXPECT_NEAR(arrow->GetTransform()->LocalPosition().x, 110, 1e-3f);
    EXPECT_NEAR(arrow->GetTransform()->LocalPosition().y, 180, 1e-3f);
    EXPECT_NEAR(arrow->GetTransform()->LocalEulerAngles().z, 90, 0.01f);
    arrow->HideArrow([&] { ++hid; });
    EXPECT_FALSE(arrow->IsBouncing());
    // Leaves the hide unfinished, so that the next ShowArrow interrupts it. A completed hide would
    // already have called back and there would be nothing to kill.
    Play(0.1);
    arrow->ShowArrow({0, 0}, {0, 0}, {1, 1, 1}, {0, 0, 0}, nullptr);
    EXPECT_FLOAT_EQ(Scale(arrow), 0);
    // Far longer than a hide takes, so hid staying at 0 means the callback was dropped and not
    // merely late.
    Play(1.0);
    EXPECT_EQ(hid, 0);
    EXPECT_TRUE(Shown(arrow));
    EXPECT_TRUE(arrow->IsBouncing());
    arrow->HideArrow([&] { ++hid; });
    Play(0.25);
    // Counts this hide alone; the interrupted one never added to it.
    EXPECT_EQ(hid, 1);
    EXPECT_FALSE(Shown(arrow));
}

TEST_F(TutorPointersTest, CaptionShownTwiceRestartsFromNothingWithTheNewText) {
    TutorInfoText* caption = ui->infoText.Get();
    int popped = 0;
    caption->Show("First", {0, 50}, {0, 10}, [&] { ++popped; });
    // Position and offset are added here too: 50 + 10 gives 60.
    EXPECT_NEAR(caption->GetTransform()->LocalPosition().y, 60, 1e-3f);
    // Partway through the pop: the caption has visibly grown, but its callback has not run.
    Play(0.15);
    EXPECT_GT(Scale(caption), 0.2f);
    caption->Show("Second", [&] { ++popped; });
    EXPECT_FLOAT_EQ(Scale(caption), 0);
    EXPECT_EQ(caption->ShownText(), "Second");
    // The overload without a position puts the caption back at the origin instead of keeping the
    // earlier place.
    EXPECT_EQ(static_cast<engine::RectTransform*>(caption->GetTransform())->AnchoredPosition(), engine::Vector2(0, 0));
    Play(0.35);
    EXPECT_EQ(popped, 1) << "only the second pop completed";
    EXPECT_NEAR(Scale(caption), 1, 1e-4f);
    int gone = 0;
    caption->Hide([&] { ++gone; });
    Play(0.25);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(Shown(caption));
}

TEST_F(TutorPointersTest, TheTappingHandPressesSpreadsItsRingAndLoopsUntilHidden) {
    TutorHand* hand = ui->tapHand.Get();
    hand->ShowAnim();
    EXPECT_TRUE(Shown(hand));
    EXPECT_FALSE(hand->circleRT->GetGameObject()->ActiveSelf()) << "the ring waits for the press";
    // The steps add up to checks at 0.5, 0.9 and 1.35 s of a tap that repeats every 1.3 s: pressed
    // with the ring showing, then the ring wide and fading, then 0.05 s into the second tap.
    Play(0.5);
    EXPECT_NEAR(hand->handRT->LocalScale().x, 0.9f, 0.02f) << "pressed";
    EXPECT_NEAR(hand->fingerRT->LocalEulerAngles().x, 55, 1.0f);
    EXPECT_TRUE(hand->circleRT->GetGameObject()->ActiveSelf());
    Play(0.4);
    auto* ring = hand->circleRT->GetGameObject()->GetComponent<engine::Image>();
    EXPECT_GT(hand->circleRT->LocalScale().x, 1.1f);
    EXPECT_LT(ring->color.a, 0.7f);
    Play(0.45);  // past 1.3 s: the next tap has begun with the ring reset
    EXPECT_FALSE(hand->circleRT->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(ring->color.a, 1);
    EXPECT_TRUE(hand->IsTapping());
    // Unlike the arrow and the caption, the hand goes at once: no time is played before the
    // checks.
    hand->Hide();
    EXPECT_FALSE(Shown(hand));
    EXPECT_FALSE(hand->IsTapping());
}

TEST_F(TutorPointersTest, ScreenPositionsComeThroughTheGameCameraOrTheScreen) {
    engine::GameObject* camGo = engine::GameObject::Create("GameCamera");
    camGo->SetTag("GameCamera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height, so 480 shows 960 units over 960 pixels.
    cam->orthographicSize = 480;  // one world unit a pixel on the 960-pixel screen
    engine::GameObject* thing = engine::GameObject::Create("Thing");
    thing->GetTransform()->SetPosition({0, 0, 0});
    // The camera's centre is the canvas's middle: its local point (0, 0) with a centred pivot.
    const engine::Vector2 mid = ui->GetScreenPosInGameCamera(thing);
    thing->GetTransform()->SetPosition({100, 50, 0});
    const engine::Vector2 off = ui->GetScreenPosInGameCamera(thing);
    // The scale factor is screen pixels per canvas unit, so its inverse turns pixels into canvas
    // units. With a factor of 0.5, a move of 100 pixels would be 200 units. Comparing against mid
    // leaves only the move itself to be checked.
    const float perPixel = 1 / parts.root->GetComponent<engine::Canvas>()->ScaleFactor();
    EXPECT_NEAR(off.x - mid.x, 100 * perPixel, 0.01f);
    EXPECT_NEAR(off.y - mid.y, 50 * perPixel, 0.01f);
    // Without a main camera the canvas's own objects stand in screen pixels.
    const engine::Vector2 viewport = ui->GetViewportPosInMainCamera(parts.hintButton->GetGameObject());
    const engine::Vector3 p = parts.hintButton->GetTransform()->Position();
    // A position in screen pixels divided by the screen's size gives the viewport range, 0 to 1
    // across the screen.
    EXPECT_NEAR(viewport.x, p.x / static_cast<float>(engine::Screen::Width()), 1e-5f);
    EXPECT_NEAR(viewport.y, p.y / static_cast<float>(engine::Screen::Height()), 1e-5f);
}

}  // namespace
