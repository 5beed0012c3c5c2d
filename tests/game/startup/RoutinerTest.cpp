/*
 * Checks routines that run on a host of their own instead of on a component supplied by the
 * caller. A counting routine goes in through Routiner::StartRoutine, frames are advanced by hand,
 * and the counter, the returned handle and the shared list RoutinerInstance::listObjs then show
 * whether the host is still there. The last test stands apart: it lays out two panels and checks
 * the offset SceneShifter gives a scene.
 */
#include "game/state/Routiner.h"

#include "StartupFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/routines/WaitFrame.h"
#include "engine/routines/WaitSeconds.h"
#include "game/SceneShifter.h"

namespace {

using brenlow::game::Routiner;
using brenlow::game::RoutinerInstance;

class RoutinerTest : public startup_test::StartupFixture {};

// Waits before it counts, so the counter equals the number of waits completed. With zero frames it
// ends without ever suspending. It writes through a raw pointer, so the counter must outlive the
// routine.
engine::Routine CountFrames(int frames, int* counter) {
    for (int i = 0; i < frames; ++i) {
        co_await engine::WaitFrame();
        ++*counter;
    }
}

TEST_F(RoutinerTest, HostGoesAwayWhenTheRoutineEnds) {
    int counter = 0;
    auto instance = Routiner::StartRoutine(CountFrames(3, &counter));
    ASSERT_TRUE(instance.Get());
    EXPECT_EQ(RoutinerInstance::listObjs.size(), 1u);
    engine::FrameLoop::RunFrames(5);
    EXPECT_EQ(counter, 3);
    EXPECT_FALSE(instance.Get());
    EXPECT_TRUE(RoutinerInstance::listObjs.empty());
}

TEST_F(RoutinerTest, RoutineThatEndsAtOnceLeavesNothing) {
    int counter = 0;
    auto instance = Routiner::StartRoutine(CountFrames(0, &counter));
    // Checked without running a frame: the routine is already over when StartRoutine returns.
    EXPECT_FALSE(instance.Get());
    EXPECT_TRUE(RoutinerInstance::listObjs.empty());
}

TEST_F(RoutinerTest, WorkSurvivesASceneChange) {
    engine::SceneManager::RegisterScene("other", [] { engine::GameObject::Create("thing"); });
    int counter = 0;
    auto instance = Routiner::StartRoutine(CountFrames(10, &counter));
    engine::FrameLoop::RunFrames(2);
    engine::SceneManager::LoadSceneAsync("other");
    // 2 + 12 frames cover the ten waits and leave four over for the scene load and the removal of
    // the host.
    engine::FrameLoop::RunFrames(12);
    EXPECT_EQ(counter, 10);
    EXPECT_FALSE(instance.Get());
}

TEST_F(RoutinerTest, StopWorkAndClearAllEndEarly) {
    int a = 0, b = 0, c = 0;
    auto first = Routiner::StartRoutine(CountFrames(100, &a));
    first.Get()->StopWork();
    EXPECT_FALSE(first.Get());
    Routiner::StartRoutine(CountFrames(100, &b));
    Routiner::StartRoutine(CountFrames(100, &c));
    engine::FrameLoop::RunFrames(2);
    RoutinerInstance::ClearAll();
    EXPECT_TRUE(RoutinerInstance::listObjs.empty());
    // Were b and c still running, these five frames would take them from 2 to 7.
    engine::FrameLoop::RunFrames(5);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 2);
}

TEST_F(RoutinerTest, SceneShifterCentresBetweenThePanels) {
    auto* canvas = engine::GameObject::CreateWith<engine::RectTransform>("canvas");
    auto* top = engine::GameObject::CreateWith<engine::RectTransform>("top", canvas->GetTransform());
    auto* bottom = engine::GameObject::CreateWith<engine::RectTransform>("bottom", canvas->GetTransform());
    auto* topRT = static_cast<engine::RectTransform*>(top->GetTransform());
    auto* bottomRT = static_cast<engine::RectTransform*>(bottom->GetTransform());
    topRT->SetSizeDelta({100, 300});
    topRT->SetAnchoredPosition({0, -20});
    bottomRT->SetSizeDelta({100, 200});
    bottomRT->SetAnchoredPosition({0, 10});
    auto* shifter = engine::GameObject::Create("shifter")->AddComponent<brenlow::game::SceneShifter>();
    shifter->topPanelRT = topRT;
    shifter->bottomPanelRT = bottomRT;
    auto* scene = engine::GameObject::Create("scene");
    shifter->UpdateScenePos({5, 5}, scene->GetTransform());
    // ((200 + 10) - (300 - (-20))) * 0.5
    EXPECT_FLOAT_EQ(scene->GetTransform()->LocalPosition().y, -55.0f);
    // The 5 passed for x does not show up in the result.
    EXPECT_FLOAT_EQ(scene->GetTransform()->LocalPosition().x, 0.0f);
}

}  // namespace
