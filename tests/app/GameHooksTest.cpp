/*
 * Runs the game hooks that supply ready-made strokes against real levels. Each stroke is a list of
 * screen points that the fixture feeds to the engine as pointer input, so the level judges it as
 * it would a player's finger. The results are then read back from the level's scene manager: wrong
 * tries, what the last one missed, and the completion event. The miss has to be drawn before the
 * solve, since a solved level takes no more strokes.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameHooks.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/io/Files.h"
#include "game/gameplay/LevelSceneFixture.h"
#include "support/ShippedLevels.h"

using brenlow::game::GameSceneManager;
using quarrow::GameHooks;

namespace {

class GameHooksTest : public quarrow::test::LevelSceneFixture {
protected:
    // Draws screen points one frame each, as the scenario driver does, and lifts at the last.
    void DrawScreen(const std::vector<engine::Vector2>& points) {
        // One frame passes for each point so that the level sees them all as separate positions.
        // The list must not be empty, because the lift below reads its last point.
        for (const engine::Vector2& p : points) {
            engine::Input::QueuePointer(p, true);
            engine::FrameLoop::RunFrames(1);
        }
        // The lift repeats the last position, so it adds no new point to the stroke, and it gets a
        // frame of its own in which the level can judge the result.
        engine::Input::QueuePointer(points.back(), false);
        engine::FrameLoop::RunFrames(1);
    }
    bool InsideRegion(const GameSceneManager* mgr, engine::Vector2 screen) const {
        const engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        return mgr->MainColliderItem()->ItemCollider()->OverlapPoint({w.x, w.y});
    }
};

TEST_F(GameHooksTest, NoLevelSceneMeansNoStrokesAndNoInput) {
    EXPECT_EQ(GameHooks::CurrentScene(), nullptr);
    EXPECT_FALSE(GameHooks::LevelAcceptsStrokes());
    EXPECT_TRUE(GameHooks::SolveStroke().empty());
    EXPECT_TRUE(GameHooks::MissStroke().empty());
}

class GameHooksLevelsTest : public GameHooksTest, public ::testing::WithParamInterface<int> {};

// On every shipped level (one test a block of fifty): the miss wiggles inside the allowed region, then
// leaves it by its last point, and is judged one wrong try that left the region and missed a target; the
// solve stroke then solves the level, after which the level takes no more strokes.
TEST_P(GameHooksLevelsTest, EveryShippedLevelIsMissedOutOfItsRegionThenSolved) {
    const std::vector<quarrow::test::ShippedLevel> levels = quarrow::test::ShippedBlock(GetParam());
    ASSERT_FALSE(levels.empty()) << "no level in " << quarrow::test::BlockName(GetParam());
    int checked = 0;
    for (const auto& l : levels) {
        const std::string& scene = l.scene;
        const std::string& path = l.bundle;
        SCOPED_TRACE(scene);
        auto bundle = engine::AssetBundle::LoadFromFile(path);
        ASSERT_NE(bundle, nullptr) << path;
        std::shared_ptr<engine::PrefabAsset> asset = bundle->LoadAsset(scene);
        ASSERT_NE(asset, nullptr);
        engine::GameObject* go = engine::Instantiate(asset->Root());
        bundle->Unload(false);
        auto* mgr = go->GetComponent<GameSceneManager>();
        ASSERT_NE(mgr, nullptr);
        InitAndWait(mgr);
        ASSERT_EQ(GameHooks::CurrentScene(), mgr);
        ASSERT_TRUE(GameHooks::LevelAcceptsStrokes());

        const std::vector<engine::Vector2> miss = GameHooks::MissStroke();
        ASSERT_GE(miss.size(), 2u);
        // The last point is left out here because it is the one that must lie outside. The size
        // check above keeps this loop from passing without testing a point.
        for (std::size_t i = 0; i + 1 < miss.size(); ++i) ASSERT_TRUE(InsideRegion(mgr, miss[i])) << miss[i].x << "," << miss[i].y;
        ASSERT_FALSE(InsideRegion(mgr, miss.back())) << "it ends outside";
        int completes = 0;
        // The address of the counter serves as the subscriber's key. The counter lives for one
        // level only, and the scene that calls it is destroyed at the end of the same round.
        mgr->OnLevelCompleteEvent().Add(&completes, [&completes] { ++completes; });
        DrawScreen(miss);
        EXPECT_EQ(mgr->WrongTryCount(), 1);
        EXPECT_EQ(completes, 0);
        EXPECT_TRUE(mgr->LastWrongTry().leftRegion);
        EXPECT_FALSE(mgr->LastWrongTry().missedTargets.empty());

        const std::vector<engine::Vector2> solve = GameHooks::SolveStroke();
        ASSERT_EQ(solve.size(), mgr->HintPointsList().size());
        DrawScreen(solve);
        EXPECT_EQ(completes, 1) << "wrong tries " << mgr->WrongTryCount();
        EXPECT_FALSE(GameHooks::LevelAcceptsStrokes());

        // The frame after the destruction lets the old scene go before the next level is made,
        // which must then be the one CurrentScene returns.
        mgr->DestroyScene();
        engine::FrameLoop::RunFrames(1);
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(levels.size()));
}

INSTANTIATE_TEST_SUITE_P(Blocks, GameHooksLevelsTest, ::testing::ValuesIn(quarrow::test::ShippedBlocks()),
                         [](const ::testing::TestParamInfo<int>& info) { return quarrow::test::BlockName(info.param); });

}  // namespace
