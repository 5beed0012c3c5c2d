/*
 * Opens the shipped levels from their asset bundles, checks the structure of the instantiated
 * scenes, then plays them with simulated input and expects completion without a wrong try. Levels
 * come in blocks, with one parameterised test per block. The numbers counted from a scene's
 * serialized item list are compared, after InitAndWait, with the lists the scene manager offers,
 * and those hint points then become the input route. A separate test feeds one set of names to the
 * game's parser and to the level tools' parser and expects the same answer from both.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "content/levelgen/TargetNameRule.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/io/Files.h"
#include "game/GameItem.h"
#include "game/IdleAnimation.h"
#include "game/TargetNameRule.h"
#include "game/gameplay/LevelSceneFixture.h"
#include "support/ShippedLevels.h"

using brenlow::game::GameItem;
using brenlow::game::GameSceneManager;
using brenlow::game::ItemTypes;

namespace {

using quarrow::test::ShippedLevel;

class LevelScenesTest : public quarrow::test::LevelSceneFixture, public ::testing::WithParamInterface<int> {};

// Each shipped level opens from its bundle, instantiates with the game's components, holds what a
// level needs (one allowed region, 1 to 9 named targets, hint points, an animation layer with its idle
// animation), and is solved by a stroke along its hint route, which touches no wrong try. One test a block
// of fifty levels, so the blocks run side by side.
TEST_P(LevelScenesTest, EveryShippedLevelInstantiatesAndIsSolvedAlongItsHintRoute) {
    const std::vector<ShippedLevel> levels = quarrow::test::ShippedBlock(GetParam());
    // Without this check an empty block would pass, because the loop below would have nothing to
    // run.
    ASSERT_FALSE(levels.empty()) << "no level in " << quarrow::test::BlockName(GetParam());
    for (const ShippedLevel& l : levels) {
        // One test covers many levels, so the trace adds the scene's name to any failure reported
        // inside the loop body. A failed ASSERT also ends the whole block, leaving its later
        // levels unchecked.
        SCOPED_TRACE(l.scene);
        auto bundle = engine::AssetBundle::LoadFromFile(l.bundle);
        ASSERT_NE(bundle, nullptr) << l.bundle;
        std::shared_ptr<engine::PrefabAsset> asset = bundle->LoadAsset(l.scene);
        ASSERT_NE(asset, nullptr);
        ASSERT_NE(asset->Root(), nullptr);
        engine::GameObject* scene = engine::Instantiate(asset->Root());
        ASSERT_NE(scene, nullptr);
        // Everything below works on the instance after its bundle is unloaded, so the scene's
        // objects must outlive the bundle.
        bundle->Unload(false);

        auto* mgr = scene->GetComponent<GameSceneManager>();
        ASSERT_NE(mgr, nullptr) << "no GameSceneManager at the root";
        ASSERT_NE(mgr->GameLayerGO.Get(), nullptr);
        ASSERT_NE(mgr->AnimationLayerGO.Get(), nullptr);
        EXPECT_GT(mgr->SceneWidth, 0);
        EXPECT_GT(mgr->SceneHeight, 0);

        // Counted from the scene's data before the manager is initialised; the manager's own lists
        // are held against these numbers later.
        int regions = 0, hints = 0;
        std::vector<int> ids;
        for (const auto& ref : mgr->gameLayerItems) {
            ASSERT_NE(ref.Get(), nullptr);
            GameItem* item = ref->GetComponent<GameItem>();
            ASSERT_NE(item, nullptr) << ref->Name();
            EXPECT_TRUE(ref->GetTransform()->IsChildOf(mgr->GameLayerGO->GetTransform())) << ref->Name();
            switch (item->CurType()) {
                case ItemTypes::MainCollider:
                    ++regions;
                    EXPECT_NE(ref->GetComponent<engine::PolygonCollider2D>(), nullptr);
                    EXPECT_NE(ref->GetComponent<engine::SpriteRenderer>(), nullptr) << "the region is drawn";
                    break;
                case ItemTypes::GameCollider: {
                    EXPECT_NE(ref->GetComponent<engine::CircleCollider2D>(), nullptr) << ref->Name();
                    const std::optional<int> id = brenlow::game::TargetNameRule::Parse(ref->Name());
                    // Fatal, because the optional is dereferenced just below.
                    ASSERT_TRUE(id.has_value()) << ref->Name() << " breaks the target naming rule";
                    EXPECT_EQ(id, levelgen::TargetNameRule::Parse(ref->Name())) << "the game and the tools read names alike";
                    ids.push_back(*id);
                    break;
                }
                case ItemTypes::HintPoint:
                    ++hints;
                    EXPECT_GE(item->HintPointId(), 0);
                    break;
                default:
                    break;
            }
        }
        EXPECT_EQ(regions, 1);
        EXPECT_GE(ids.size(), 1u);
        EXPECT_LE(ids.size(), 9u);
        EXPECT_GE(hints, 1);
        ASSERT_FALSE(mgr->animationLayerItems.empty());
        EXPECT_NE(mgr->AnimationLayerGO->GetComponentInChildren<brenlow::game::IdleAnimation>(true), nullptr);

        int completes = 0;
        // The handler holds a reference to a counter local to this iteration, so the scene must be
        // gone before the body ends. Counting instead of setting a flag makes a second completion
        // fail the test too.
        mgr->OnLevelCompleteEvent().Add(&completes, [&completes] { ++completes; });
        InitAndWait(mgr);
        // Checked before the gesture, so a scene still refusing input is reported here and not as
        // a route that fails to solve the level.
        ASSERT_TRUE(mgr->CanInput());
        EXPECT_EQ(mgr->CollidersList().size(), ids.size());
        ASSERT_EQ(mgr->HintPointsList().size(), static_cast<std::size_t>(hints));
        std::vector<engine::Vector2> route;
        for (const engine::Vector3& p : mgr->HintPointsList()) route.emplace_back(p.x, p.y);
        // A single hint point gives no path to draw, so it is tapped; two or more are joined in
        // one stroke.
        if (route.size() == 1) {
            Tap(route[0]);
        } else {
            Stroke(route, 3);
        }
        EXPECT_EQ(completes, 1) << "the hint route does not solve the level; wrong tries " << mgr->WrongTryCount()
                                << ", most missed target " << mgr->TopWrongColliderID();
        EXPECT_EQ(mgr->WrongTryCount(), 0);
        // Solving swaps the layers: the playing field is switched off and the animation is left
        // on.
        EXPECT_FALSE(mgr->GameLayerGO->ActiveSelf());
        EXPECT_TRUE(mgr->AnimationLayerGO->ActiveSelf());

        mgr->DestroyScene();
        // Gives the engine one frame after the teardown before the next level is loaded.
        engine::FrameLoop::RunFrames(1);
    }
}

// The block's name becomes part of the test's name, so it must be unique and made of characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Blocks, LevelScenesTest, ::testing::ValuesIn(quarrow::test::ShippedBlocks()),
                         [](const ::testing::TestParamInfo<int>& info) { return quarrow::test::BlockName(info.param); });

TEST(LevelTargetNames, TheGameReadsNamesAsTheToolsDo) {
    // The odd cases are missing or doubled markers, stray spaces, signs and the edge of a 32-bit
    // int: 2147483648 is one above the largest value, while -2147483648 is the smallest that still
    // fits. The test asks for agreement between the parsers and does not state what the answer
    // should be.
    const char* names[] = {"circle_id1", "circle_id12", "collider_ID3.old", "a_ id 4 ", "x_-5", "circle", "circle_",
                           "circle_idx", "circle_iidd1", "_7", "circle_99999999999", "c_1_2", "c_2147483648", "c_-2147483648"};
    for (const char* n : names) {
        EXPECT_EQ(brenlow::game::TargetNameRule::Parse(n), levelgen::TargetNameRule::Parse(n)) << n;
    }
}

}  // namespace
