/*
 * Loads a real level from its bundle, damages its scene in memory in one way per case, and
 * compares the text returned by LevelSceneCheck::Problem with what that damage should produce. An
 * empty text means the level is playable. The level is loaded again for every case, so no damage
 * reaches the next one.
 */
#include "game/LevelSceneCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/PrefabAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/modules/EngineModules.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/GameItem.h"
#include "game/GameSceneManager.h"
#include "game/RegisterGameComponents.h"

namespace {

using brenlow::game::GameItem;
using brenlow::game::GameSceneManager;
using brenlow::game::LevelSceneCheck;

// The shipped first level as its bundle loads it, damaged one way or another before the check.
TEST(LevelSceneCheckTest, AScenesSizeAndItsAllowedRegionMustBeThere) {
    // This setting is global, so it is turned back on at the end of the test.
    engine::Log::SetConsoleEnabled(false);
    engine::EngineModules::RegisterAll();
    brenlow::game::RegisterGameComponents();
    const std::string bundlePath = std::string(QUARROW_SOURCE_DIR) + "/assets/bundles/scenes/lvl_001_ball";

    // Finds the item that holds the allowed region through its type. The damage functions use the
    // result without a null check, so they rely on the shipped level having such an item.
    auto region = [](engine::GameObject& root) -> engine::GameObject* {
        for (const auto& ref : root.GetComponent<GameSceneManager>()->gameLayerItems) {
            engine::GameObject* go = ref.Get();
            if (go && go->GetComponent<GameItem>()->CurType() == brenlow::game::ItemTypes::MainCollider) return go;
        }
        return nullptr;
    };
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> damage;
        // Part of the expected message; the full text may say more.
        const char* problem;  // "" when playable
    };
    const std::vector<Case> cases = {
        {"as shipped", [](engine::GameObject&) {}, ""},
        {"no width", [](engine::GameObject& r) { r.GetComponent<GameSceneManager>()->SceneWidth = 0; },
         "its size is 0 x 512, both must be positive"},
        {"negative height", [](engine::GameObject& r) { r.GetComponent<GameSceneManager>()->SceneHeight = -5; },
         "its size is 512 x -5"},
        {"a region without points",
         [&](engine::GameObject& r) { region(r)->GetComponent<engine::PolygonCollider2D>()->SetPaths({}); },
         "its allowed region is empty"},
        {"a region of points on a line",
         [&](engine::GameObject& r) {
             // The three points lie on the line y = x, so the outline has points but encloses no
             // area.
             region(r)->GetComponent<engine::PolygonCollider2D>()->SetPaths({{{0, 0}, {10, 10}, {20, 20}}});
         },
         "its allowed region is empty"},
        {"no region at all",
         [&](engine::GameObject& r) { region(r)->GetComponent<GameItem>()->itemType = brenlow::game::ItemTypes::Game; },
         "it has no allowed region"},
        {"a region of another shape that encloses something",
         [&](engine::GameObject& r) {
             // The pointer is kept because the object is changed in two steps. The polygon must be
             // gone at once, as the check runs straight afterwards and should find just the 40 x
             // 20 box.
             engine::GameObject* go = region(r);
             engine::DestroyImmediate(go->GetComponent<engine::PolygonCollider2D>());
             go->AddComponent<engine::BoxCollider2D>()->size = {40, 20};
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = engine::AssetBundle::LoadFromFile(bundlePath);
        ASSERT_TRUE(bundle);
        auto asset = bundle->LoadAsset("lvl_001_ball");
        ASSERT_TRUE(asset && asset->Root());
        // Changes the loaded asset itself, not a copy.
        c.damage(*asset->Root());
        const std::string problem = LevelSceneCheck::Problem(*asset->Root());
        // An empty string is found in any text, so the playable cases need an exact comparison
        // instead of a search.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
        // The asset handle is let go before the bundle it came from is unloaded.
        asset.reset();
        bundle->Unload(true);
    }
    engine::World::Clear();
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
