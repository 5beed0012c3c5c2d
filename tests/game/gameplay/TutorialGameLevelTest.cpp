// The tutorial hand of a tutorial level, on scenes built in code: where it is and how it moves, loops,
// hides and ends, its size and fingertip, and what a level without hint points or a hand picture does.
#include "game/gameplay/TutorialGameLevel.h"

#include <string>
#include <vector>

#include "LevelSceneFixture.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/GlobalGameData.h"

namespace {

using brenlow::game::gameplay::TutorialGameLevel;
using quarrow::test::LevelSceneFixture;

class TutorialGameLevelTest : public LevelSceneFixture {
protected:
    // The listener captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed. Info lines are left out, which lets the tests count warnings and errors by the
    // size of the list.
    void SetUp() override {
        LevelSceneFixture::SetUp();
        brenlow::game::GlobalGameData::SetLevel(1);
        mListener = engine::Log::AddListener([this](const std::string& m, const std::string&, engine::LogType type) {
            if (type != engine::LogType::Info) lines.push_back(m);
        });
        // The tutorial looks its camera up by this tag, and the hand's size is worked out from
        // that camera's view. One test takes the tag away again.
        cam->GetGameObject()->SetTag(TutorialGameLevel::GameCameraTag);
        cam->orthographicSize = 400;
        tutor = engine::GameObject::Create("GamePlayController")->AddComponent<TutorialGameLevel>();
    }
    void TearDown() override {
        engine::Log::RemoveListener(mListener);
        LevelSceneFixture::TearDown();
    }

    // Null before a tutorial has started, after it has ended, and on a level that shows no hand.
    // At and Alpha use the hand unchecked, so tests first make sure that there is one.
    engine::GameObject* Hand() const { return tutor->HandGO(); }
    engine::SpriteRenderer* Sprite() const { return Hand() ? Hand()->GetComponent<engine::SpriteRenderer>() : nullptr; }
    engine::Vector3 At() const { return Hand()->GetTransform()->Position(); }
    float Alpha() const { return Sprite()->color.a; }
    static void Play(double seconds) { engine::FrameLoop::RunSeconds(seconds); }
    // Counts logged lines that contain the text. A line counts once, even if the text occurs in it
    // twice.
    int Warnings(const std::string& part) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }

    TutorialGameLevel* tutor = nullptr;
    std::vector<std::string> lines;  // warnings and errors

private:
    std::uint64_t mListener = 0;
};

// Compares x and y to within half a unit and ignores z.
void ExpectAt(engine::Vector3 got, engine::Vector3 want, const char* when) {
    EXPECT_NEAR(got.x, want.x, 0.5f) << when;
    EXPECT_NEAR(got.y, want.y, 0.5f) << when;
}

// Three sides of a square and then a diagonal to its centre: five points, so four moves. The moves
// differ in length, 200 units against about 141, but take the same time.
const std::vector<engine::Vector3> kRoute = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, {0, 0, 0}};

// Walks along one loop by elapsed time. The fade-in ends at 0.3 s, the moves at 1.1 s and the
// fade-out at 2.1 s, and the checks fall between and on these marks.
TEST_F(TutorialGameLevelTest, HandFadesInAtTheFirstPointSlidesThroughTheOthersFadesOutAndStartsOver) {
    tutor->StartTutorForLevel(kRoute);
    ASSERT_NE(Hand(), nullptr);
    EXPECT_EQ(Hand()->Name(), "TutorialHand");
    EXPECT_EQ(Hand()->GetTransform()->Parent(), tutor->GetTransform());
    EXPECT_FLOAT_EQ(tutor->LoopSeconds(), 2.1f) << "0.3 s in, four moves of 0.2 s, 1 s out";
    ExpectAt(At(), kRoute[0], "at the start");
    EXPECT_FLOAT_EQ(Alpha(), 0);
    Play(0.15);
    EXPECT_GT(Alpha(), 0.3f);
    EXPECT_LT(Alpha(), 0.7f);
    ExpectAt(At(), kRoute[0], "fading in");
    // The time is now 0.4 s, which is 0.1 s into a move of 0.2 s, so the hand is at (0, -100).
    Play(0.15 + 0.1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    ExpectAt(At(), (kRoute[0] + kRoute[1]) * 0.5f, "half-way to the second point");
    Play(0.1 + 0.6);
    ExpectAt(At(), kRoute[4], "at the last point");
    // At 1.6 s, half of the one-second fade-out has passed and the alpha is near 0.5.
    Play(0.5);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f) << "fading out where it ended";
    ExpectAt(At(), kRoute[4], "fading out");
    // At 2.15 s the second loop is 0.05 s old: back at the first point and still mostly
    // transparent.
    Play(0.55);
    ExpectAt(At(), kRoute[0], "the next loop starts over at the first point");
    EXPECT_LT(Alpha(), 0.3f);
    Play(2.1 * 3);
    ASSERT_NE(Hand(), nullptr) << "it loops without end";
    EXPECT_TRUE(Hand()->ActiveSelf());
}

// With one point there are no moves, so a loop is 0.3 s in plus 1 s out. At 0.8 s the fade-out is
// half done, and at 1.35 s the next fade-in has just begun.
TEST_F(TutorialGameLevelTest, ASingleHintPointFadesInAndOutWithoutMovingInLoopsOfOnePointThreeSeconds) {
    tutor->StartTutorForLevel({{40, 60, 0}});
    ASSERT_NE(Hand(), nullptr);
    EXPECT_FLOAT_EQ(tutor->LoopSeconds(), 1.3f);
    Play(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Play(0.5);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    ExpectAt(At(), {40, 60, 0}, "never moves");
    Play(0.55);
    EXPECT_LT(Alpha(), 0.35f) << "the second loop has begun";
    ExpectAt(At(), {40, 60, 0}, "never moves");
}

// The picture's fingertip, (58, 10) of its 128×128 box, is drawn on the route point, and the hand is
// a fixed share of the game camera's view, whatever the level's zoom.
TEST_F(TutorialGameLevelTest, TheFingertipIsDrawnOnTheRouteAndTheHandIsAShareOfTheView) {
    tutor->StartTutorForLevel(kRoute);
    Play(0.4);
    ASSERT_NE(Sprite(), nullptr);
    // The view is twice the orthographic size high, 800 units here, and the hand takes its fixed
    // share of that height.
    EXPECT_NEAR(Sprite()->DrawnSize().y, tutor->handViewHeight * 2 * cam->orthographicSize, 0.01f);
    EXPECT_NEAR(Sprite()->DrawnSize().x, Sprite()->DrawnSize().y, 0.01f) << "a square picture";
    engine::DrawList list;
    Sprite()->BuildDrawCommands(*cam, cam->WorldToDrawMatrix(), list);
    ASSERT_EQ(list.size(), 1u);
    const engine::Vector2* c = list[0].corners;  // bottom-left, top-left, top-right, bottom-right
    // Starts at the top-left corner and goes 58/128 of the way along the top edge and 10/128 down
    // the left edge. Working from the corners keeps the check valid at whatever size the hand is
    // drawn.
    const engine::Vector2 tip = c[1] + (c[2] - c[1]) * (58.0f / 128.0f) + (c[0] - c[1]) * (10.0f / 128.0f);
    const engine::Vector3 at = At();
    const engine::Vector3 screen = cam->WorldToScreenPoint(at);
    EXPECT_NEAR(tip.x, screen.x, 0.5f);
    // Draw commands measure y downwards from the top and screen points measure it upwards from the
    // bottom, so one of them is flipped before comparing.
    EXPECT_NEAR(tip.y, static_cast<float>(engine::Screen::Height()) - screen.y, 0.5f);
    EXPECT_GT(Sprite()->sortingOrder, 30) << "over the hint markers";
}

// Stopping hides the hand but keeps the object; starting again rewinds the whole animation instead
// of resuming it.
TEST_F(TutorialGameLevelTest, AFingerDownHidesTheHandAtOnceAndLiftingItStartsOverFromTheFirstPoint) {
    tutor->StartTutorForLevel(kRoute);
    Play(0.6);  // in the middle of the first move
    tutor->StopAnim();
    ASSERT_NE(Hand(), nullptr);
    EXPECT_FALSE(Hand()->ActiveSelf()) << "hidden at once";
    const engine::Vector3 stoppedAt = At();
    Play(1.0);
    EXPECT_FALSE(Hand()->ActiveSelf());
    ExpectAt(At(), stoppedAt, "nothing moves it while hidden");
    tutor->StartAnim();
    EXPECT_TRUE(Hand()->ActiveSelf());
    ExpectAt(At(), kRoute[0], "back at the first point");
    EXPECT_FLOAT_EQ(Alpha(), 0) << "and fading in again";
    Play(0.3);
    EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(TutorialGameLevelTest, EndingDestroysTheHandAndALaterStartDoesNothing) {
    tutor->StartTutorForLevel(kRoute);
    Play(0.5);
    // This reference turns empty once the object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> hand(Hand());
    tutor->EndTutorial();
    EXPECT_FALSE(tutor->TutorIsStarted());
    EXPECT_EQ(Hand(), nullptr);
    // The tutorial forgets the hand at once, but the object itself is gone after frames have run.
    Play(0.1);
    EXPECT_FALSE(hand.Get()) << "destroyed";
    // A stroke's release can reach the tutorial after it has ended. Neither call may bring the
    // hand back.
    tutor->StartAnim();  // a stroke that ends after the level ended
    tutor->StopAnim();
    Play(0.5);
    EXPECT_EQ(Hand(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("TutorialHand"), nullptr);
    // The next tutorial level makes a new hand.
    tutor->StartTutorForLevel(kRoute);
    EXPECT_NE(Hand(), nullptr);
    EXPECT_NE(Hand(), hand.Get());
}

// Both cases refuse to start and log one line that names the cause. Every later call of the level
// must then be harmless without a hand.
TEST_F(TutorialGameLevelTest, LevelWithoutHintPointsOrWithoutAHandPictureShowsNoHandAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::vector<engine::Vector3> route;
        std::string picture;
        const char* line;
    };
    const Case cases[] = {
        {"no hint points", {}, "icons/hand_pointer", "without hint points"},
        {"no hand picture", kRoute, "icons/no_such_hand", "hand picture ui/icons/no_such_hand is missing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared for each case, so the count of one does not include the line of the case before.
        // The same tutorial object serves both cases.
        lines.clear();
        tutor->handPicture = k.picture;
        tutor->StartTutorForLevel(k.route);
        EXPECT_EQ(Hand(), nullptr);
        EXPECT_FALSE(tutor->TutorIsStarted());
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(Warnings(k.line), 1);
        // The level's calls go on without a hand.
        tutor->StopAnim();
        tutor->StartAnim();
        Play(1.0);
        tutor->EndTutorial();
        EXPECT_EQ(engine::GameObject::Find("TutorialHand"), nullptr);
    }
}

// A missing tag is reported once and the hand still appears, sized from the main camera: a view of
// 500 units for an orthographic size of 250.
TEST_F(TutorialGameLevelTest, WithoutTheCameraTagTheMainCameraSizesTheHandWithOneLine) {
    cam->GetGameObject()->SetTag("MainCamera");
    cam->orthographicSize = 250;
    tutor->StartTutorForLevel(kRoute);
    ASSERT_NE(Sprite(), nullptr);
    EXPECT_NEAR(Sprite()->DrawnSize().y, tutor->handViewHeight * 2 * 250, 0.01f);
    EXPECT_EQ(Warnings("no camera is tagged GameCamera; the main camera stands in"), 1);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(TutorialGameLevelTest, DeactivatingTheTutorialStopsTheHandWhereItIs) {
    tutor->StartTutorForLevel(kRoute);
    // At 0.6 s the hand is 0.1 s into its second move, between (100, -100) and (100, 100), so an
    // animation still running would visibly carry it on.
    Play(0.6);
    tutor->GetGameObject()->SetActive(false);
    const engine::Vector3 at = At();
    Play(0.5);
    ExpectAt(At(), at, "the animation was killed");
}

}  // namespace
