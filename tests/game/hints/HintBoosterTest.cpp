// The hint button's own behaviour (badges, locks by holder, the pulse, the video wait's face) and the
// markers' and the icon's animations, on the main canvas built from the shipped package.
#include <cmath>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/HintPoint.h"
#include "game/ui/ScreensTestSupport.h"
#include "ui/BoosterHintBtn.h"
#include "ui/CirclePreloader.h"
#include "ui/HintBtnIconShakeAnim.h"
#include "ui/UIScreenBuilder.h"

namespace {

using brenlow::ui::BoosterBaseBtn;
using brenlow::ui::BoosterHintBtn;

// The z angle in (-180, 180].
float Z(const engine::Vector3& e) {
    // fmod keeps the sign of its first argument, so z lies strictly between -360 and 360 and a
    // single correction is enough: 350 becomes -10, and -180 becomes 180.
    float z = std::fmod(e.z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

class HintBoosterTest : public quarrow::test::ScreensFixture {
protected:
    // The base fixture is set up before the canvas is built, and one frame is run so that each
    // test meets a button that is already live.
    void SetUp() override {
        ScreensFixture::SetUp();
        parts = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        button = parts.hintButton;
        Frame();
    }
    brenlow::ui::UIScreenBuilder::MainCanvasParts parts;
    BoosterHintBtn* button = nullptr;
};

TEST_F(HintBoosterTest, TheBadgesFollowTheCount) {
    // The cases run in this order on one button, so going from 3 to 0 to 1 also checks that each
    // badge is taken down again and brought back. A negative count shows neither badge.
    struct Case {
        int count;
        bool number, video;
    } cases[] = {{3, true, false}, {0, false, true}, {1, true, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        button->onCountChanged(c.count);
        EXPECT_EQ(button->countBadge->ActiveSelf(), c.number);
        EXPECT_EQ(button->countText->GetGameObject()->ActiveInHierarchy(), c.number);
        EXPECT_EQ(button->adsPanel->ActiveSelf(), c.video);
        // The text is compared only while the number is showing; what it holds at 0 or below is
        // left open.
        if (c.number) {
            EXPECT_EQ(button->countText->text, std::to_string(c.count));
        }
    }
}

// Locks are counted for each holder, and EnableBtn without a holder counts for Network: two locks
// and one release leave 1 held. The button is usable only when no holder has a lock left.
TEST_F(HintBoosterTest, EachHolderGivesBackOnlyTheLocksItTook) {
    engine::Button* b = button->btn.Get();
    button->EnableBtn(true);  // nothing held: stays usable, nothing below 0
    EXPECT_EQ(button->LockCounter(), 0);
    EXPECT_TRUE(b->IsInteractable());
    button->EnableBtn(false);
    button->EnableBtn(false);
    button->EnableBtn(true);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_EQ(button->LocksHeldBy(BoosterBaseBtn::LockHolder::Network), 1);
    // The level's and the video wait's releases do not free the network's lock.
    button->EnableBtn(true, BoosterBaseBtn::LockHolder::Level);
    button->Unlock();
    EXPECT_FALSE(b->IsInteractable());
    button->EnableBtn(true);
    EXPECT_TRUE(b->IsInteractable());
    // The video wait's own lock, with the network's coming and going meanwhile.
    button->Lock();
    button->EnableBtn(false);
    button->EnableBtn(true);
    EXPECT_FALSE(b->IsInteractable());
    // The network's lock and release have cancelled each other out by now, so the lock still held
    // is the one Lock() took, and only Unlock() gives it back.
    button->Unlock();
    EXPECT_TRUE(b->IsInteractable());
}

TEST_F(HintBoosterTest, TheWaitForAVideoSwapsTheFaceForTheSpinner) {
    button->Lock();
    button->HideUI();
    button->ShowPreloader();
    // Time passes here for the swap to finish. After HidePreloader no time is played, so the way
    // back has to be complete within the calls themselves.
    Play(0.3);
    EXPECT_FALSE(button->HideOnPreloaderPanel->ActiveSelf());
    EXPECT_TRUE(button->m_CirclePreloader->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(button->btn->IsInteractable());
    button->HidePreloader();
    button->ShowUI();
    button->Unlock();
    EXPECT_FALSE(button->m_CirclePreloader->GetGameObject()->ActiveSelf()) << "the spinner goes at once";
    EXPECT_TRUE(button->HideOnPreloaderPanel->ActiveSelf());
    EXPECT_TRUE(button->btn->IsInteractable());
}

// One growth to 1.1 and back takes 0.3 s, so the two last 0.6 s and the four steps, 0.65 s in all,
// end just past them. The tolerance is wider during the pulse, where a frame may fall beside the
// peak, than at rest.
TEST_F(HintBoosterTest, ThePulseGrowsTwiceAndIsRefusedWhileLockedOrCutWhenHidden) {
    engine::Transform* t = button->idleTrForStupidAnim.Get();
    button->IdleAnim();
    Play(0.15);
    EXPECT_NEAR(t->LocalScale().x, 1.1f, 0.02f);
    Play(0.15);
    EXPECT_NEAR(t->LocalScale().x, 1.0f, 0.02f);
    Play(0.15);
    EXPECT_NEAR(t->LocalScale().x, 1.1f, 0.02f);
    Play(0.2);
    EXPECT_NEAR(t->LocalScale().x, 1.0f, 0.001f);
    EXPECT_FALSE(button->IsPulsing());

    button->EnableBtn(false);
    button->IdleAnim();
    EXPECT_FALSE(button->IsPulsing());
    button->EnableBtn(true);

    button->IdleAnim();
    Play(0.1);
    // Hidden 0.1 s into the first growth, the button must drop the pulse and return to scale 1, or
    // it would come back enlarged.
    button->GetGameObject()->SetActive(false);
    EXPECT_FALSE(button->IsPulsing());
    EXPECT_FLOAT_EQ(t->LocalScale().x, 1.0f);
    button->GetGameObject()->SetActive(true);
}

TEST_F(HintBoosterTest, TheBulbSwingsTenDegreesEachWayAndStartsOverEveryThreePointTwoSeconds) {
    auto* swing = button->GetGameObject()->GetComponentInChildren<brenlow::ui::HintBtnIconShakeAnim>();
    ASSERT_NE(swing, nullptr);
    // Switching the object off and on restarts the swing from 0, since it has been running from
    // the frame played in SetUp. The checks then fall at 0.8 s (-10), 2.4 s (10), 3.2 s (0) and
    // 4.0 s (-10 again).
    swing->GetGameObject()->SetActive(false);
    swing->GetGameObject()->SetActive(true);
    engine::Transform* icon = swing->GetTransform();
    EXPECT_NEAR(Z(icon->LocalEulerAngles()), 0, 0.01);
    Play(0.8);
    EXPECT_NEAR(Z(icon->LocalEulerAngles()), -10, 0.5);
    Play(1.6);
    EXPECT_NEAR(Z(icon->LocalEulerAngles()), 10, 0.5);
    Play(0.8);
    EXPECT_NEAR(Z(icon->LocalEulerAngles()), 0, 0.5);
    Play(0.8);
    EXPECT_NEAR(Z(icon->LocalEulerAngles()), -10, 0.5) << "it starts over";
    EXPECT_TRUE(swing->IsSwinging());
}

TEST_F(HintBoosterTest, AMarkerPopsInThenTwitchesByItsOwnStepAtItsOwnPace) {
    std::set<float> steps;
    std::set<double> periods;
    for (int i = 0; i < 24; ++i) {
        engine::GameObject* go = engine::GameObject::Create("HintPoint");
        // The object stays inactive until m_ScaleTr is assigned, so the marker first becomes
        // active with its pin already in place.
        go->SetActive(false);
        engine::GameObject* pin = engine::GameObject::Create("Pin", go->GetTransform());
        auto* marker = go->AddComponent<brenlow::game::HintPoint>();
        marker->m_ScaleTr = pin->GetTransform();
        go->SetActive(true);
        EXPECT_FLOAT_EQ(pin->GetTransform()->LocalScale().x, 0.0f);
        Play(0.2);
        EXPECT_NEAR(pin->GetTransform()->LocalScale().x, 1.2f, 0.03f);
        Play(0.12);
        EXPECT_NEAR(pin->GetTransform()->LocalScale().x, 1.0f, 0.001f);

        marker->StartIdleAnim();
        EXPECT_TRUE(marker->IsTwitching());
        Play(0.51);  // past the random start
        const float step = marker->StepAngle();
        const double period = marker->StepPeriod();
        // These are exact comparisons, so the marker has to report one of these very constants and
        // not a computed value close to it.
        ASSERT_TRUE(std::set<float>({-85, -60, -45, 45, 60, 85}).contains(step)) << step;
        ASSERT_TRUE(std::set<double>({0.2, 0.25, 0.3, 0.35}).contains(period)) << period;
        steps.insert(step);
        periods.insert(period);
        // Every turn over a second is the marker's step; about one a period.
        int turns = 0;
        float last = Z(pin->GetTransform()->EulerAngles());
        for (int f = 0; f < 60; ++f) {
            Frame();
            const float now = Z(pin->GetTransform()->EulerAngles());
            float turned = now - last;
            // Brings the difference back across the ±180 seam: a step of 85 from 170 reads as
            // -105, a difference of -275, and adding 360 gives 85 again.
            if (turned > 180) turned -= 360;
            if (turned <= -180) turned += 360;
            if (std::fabs(turned) > 0.01f) {
                ++turns;
                EXPECT_NEAR(turned, step, 0.5f);
            }
            last = now;
        }
        // The count may be one off either way because the second need not begin on a turn: a
        // period of 0.3 gives 3, so 2 to 4 turns pass.
        EXPECT_GE(turns, static_cast<int>(1.0 / period) - 1);
        EXPECT_LE(turns, static_cast<int>(1.0 / period) + 1);
        engine::DestroyImmediate(go);
    }
    // With even draws from six steps, 24 markers sharing at most two has a chance of about 15 ×
    // (1/3)^24, so chance hardly ever fails this.
    EXPECT_GT(steps.size(), 2u) << "the markers do not all turn alike";
    EXPECT_GT(periods.size(), 1u);
}

}  // namespace
