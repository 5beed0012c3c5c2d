#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GlobalGameData.h"
#include "services/DLCLoadSceneWorker.h"
#include "services/DLCLoader.h"
#include "tests/game/services/ServicesFixture.h"
#include "ui/BaseScreen.h"
#include "ui/NeedLoadLevelScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"
#include "ui/UIScreenBuilder.h"

namespace services_test {

using brenlow::game::GlobalGameData;
using brenlow::services::DLCLoader;
using brenlow::services::DLCLoadSceneWorker;
using quarrow::test::Fault;
using quarrow::test::FaultKind;

/// The server path of a scene bundle (add ".manifest" for its manifest).
inline std::string ServerPath(const std::string& scene) { return "/StreamingAssets/Android/bundles/scenes/" + scene; }

/// The shipped configuration and catalogue with downloads from level B = 20 (C = 3, A = 5), the
/// server holding every downloadable scene of levels 16..25, and the game state set up.
class DLCLoaderTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Clock::UseSimulated(638000000000000000LL);
        const fs::path platform = mRoot / "package/assets/platforms/android";
        fs::create_directories(platform);
        fs::copy(fs::path(QUARROW_SOURCE_DIR) / "assets/platforms/android/diffs", platform / "diffs",
                 fs::copy_options::recursive);
        for (int lvl = 18; lvl <= 25; ++lvl) {
            const std::string scene = SceneOf(lvl);
            fs::copy_file(RepoServerScenes() / scene, ServerScenes() / scene);
            fs::copy_file(RepoServerScenes() / (scene + ".manifest"), ServerScenes() / (scene + ".manifest"));
        }
    }
    void TearDown() override {
        for (engine::GameObject* go : mObjects) engine::DestroyImmediate(go);
        ServicesFixture::TearDown();
    }

    // Writes the configuration with `changes` over the shipped one and sets the game state up.
    void InitState(const nlohmann::json& changes = nlohmann::json::object()) {
        nlohmann::json config = nlohmann::json::parse(
            ReadFile(fs::path(QUARROW_SOURCE_DIR) / "assets/platforms/android/GameConfig.json"));
        config["DLC_Active"] = 1;
        config["DLC_ScenesBeginLoadAtLevel"] = 20;
        config["DLC_ScenesToCache"] = 3;
        config["DLC_ScenesToCacheAfterDLCLevel"] = 5;
        config.merge_patch(changes);
        std::ofstream(mRoot / "package/assets/platforms/android/GameConfig.json") << config.dump();
        bool done = false;
        GlobalGameData::Init([&done] { done = true; });
        ASSERT_TRUE(RunUntil([&done] { return done; }));
        ASSERT_EQ(GlobalGameData::ConfigError(), "");
    }
    static std::string SceneOf(int lvl) {
        static const char* names[] = {"lvl_016_cat", "lvl_017_letter_s", "lvl_018_maze",     "lvl_019_boat",
                                      "lvl_020_letter_b", "lvl_021_comb", "lvl_022_key",   "lvl_023_snowflake",
                                      "lvl_024_wave", "lvl_025_mushroom"};
        return names[lvl - 16];
    }
    DLCLoader* MakeLoader() {
        engine::GameObject* go = engine::GameObject::Create("DLCLoader");
        mObjects.push_back(go);
        return go->AddComponent<DLCLoader>();
    }
    // The interface: building it registers its need-load popup and preloader with the loader.
    brenlow::ui::NeedLoadLevelScreen* MakeInterface() {
        const auto canvas = brenlow::ui::UIScreenBuilder::BuildMainCanvas();
        mObjects.push_back(canvas.root);
        return canvas.Get<brenlow::ui::NeedLoadLevelScreen>();
    }
    // The popup is up with its window fully in (not shrunk away, not animating).
    static bool Shown(brenlow::ui::BaseScreen* s) {
        return s->GetGameObject()->ActiveSelf() && !s->IsAnimating() && s->windowRt.Get()->LocalScale().x > 0.999f;
    }
    static void TapOK(brenlow::ui::NeedLoadLevelScreen* popup) { popup->okBtn.Get()->onClick.Invoke(); }
    std::vector<std::string> DLCFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(DLCScenes())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<engine::GameObject*> mObjects;
};

}  // namespace services_test
