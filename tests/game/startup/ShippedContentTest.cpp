// The configuration and catalogue the application ships are usable as they are.
#include "StartupFixture.h"
#include "engine/resources/Resources.h"
#include "game/state/GameConfig.h"
#include "game/state/GlobalGameData.h"
#include "game/state/LevelSettings.h"

namespace {

using brenlow::game::GameConfig;
using brenlow::game::GlobalGameData;
using brenlow::game::LevelSettings;

// Points the data path at the source tree, so the tests read the real assets instead of files
// written for a test.
class ShippedContentTest : public startup_test::StartupFixture {
protected:
    // The base SetUp must run first, because it sets the data path to its temporary folder and
    // would undo this one. That folder still exists, and it is what TearDown deletes, not the
    // source tree.
    void SetUp() override {
        StartupFixture::SetUp();
        engine::Application::SetDataPath(QUARROW_SOURCE_DIR);
    }
};

TEST_F(ShippedContentTest, ConfigurationIsValidAndChosenForPlayers) {
    auto config = GameConfig::LoadCnfg();
    ASSERT_TRUE(config);
    // Validate describes the problem it finds, so an empty text means the configuration passed.
    EXPECT_EQ(config->Validate(), "");
    EXPECT_EQ(config->MaxLoopLevel, 300);
    // No interstitial before level 4, and none on the tutorial levels (1 to 3).
    const auto& ads = config->InterstitialsLevelStart;
    // Each threshold may be -1 or a level from 4 up, so 0 to 3 fail.
    for (int first : {ads.ADStartShowOnLevel_GameNextLevel, ads.ADStartShowOnLevel_GameRestart,
                      ads.ADStartShowOnLevel_PauseResumeRestart, ads.ADStartShowOnLevel_StartLevelStart,
                      ads.ADStartShowOnLevel_GameNextLevel_B, ads.ADStartShowOnLevel_GameNextLevel_C}) {
        EXPECT_TRUE(first == -1 || first >= 4) << first;
    }
    EXPECT_GE(config->RatePopupShowLevel, 3);
    EXPECT_TRUE(config->RatePopupShowLevel_B == -1 || config->RatePopupShowLevel_B >= 3);
    EXPECT_TRUE(config->RatePopupShowLevel_C == -1 || config->RatePopupShowLevel_C >= 3);
    EXPECT_EQ(config->FreeHintEveryDay, 1);
    EXPECT_EQ(config->DLC_Active, 1);
    EXPECT_GE(config->DLC_ScenesToCache, 1);
    EXPECT_GE(config->DLC_ScenesToCacheAfterDLCLevel, 1);
    EXPECT_GE(config->ParamsOnStart.hintCount, 1);
    // At least one open group, and players are drawn into it.
    EXPECT_NE(config->GetAvailableParamGroups().front(), GameConfig::ParamGroupTypes::not_in_cohort_group);
    EXPECT_GE(config->CohortAllTypes_UsersPercentage, 1);
}

TEST_F(ShippedContentTest, TutorialLevelsComeBeforeTheFirstInterstitial) {
    auto config = GameConfig::LoadCnfg();
    ASSERT_TRUE(config);
    for (int lvl = 1; lvl <= config->MaxLoopLevel; ++lvl) {
        auto entry = LevelSettings::GetLevel(lvl);
        // The entry is dereferenced below, so the test stops at the first level without one.
        ASSERT_TRUE(entry) << lvl;
        if (entry->tutorlevel == 1) {
            // Stricter than the threshold check in the test above: a value of -1 passes there but
            // fails here as soon as one level is marked as a tutorial.
            EXPECT_LT(lvl, config->InterstitialsLevelStart.ADStartShowOnLevel_GameNextLevel);
        }
    }
}

TEST_F(ShippedContentTest, CatalogueHasOneEntryPerLevelWithUniqueScenes) {
    EXPECT_EQ(LevelSettings::ValidateCatalogue(300), "");
    // The block files are validated on their own first. The GlobalGameData checks below need Init
    // to have called back.
    InitState();
    EXPECT_EQ(GlobalGameData::ConfigError(), "");
    EXPECT_EQ(GlobalGameData::SceneNameLevelDict().size(), 300u);
    // The state is fresh, so the current level is the first one.
    EXPECT_EQ(GlobalGameData::LevelDifficulty()->scene, "lvl_001_ball");
    EXPECT_EQ(GlobalGameData::GetSceneNameByLevel(100), "lvl_100_lighthouse") << "the first hundred stay as they shipped";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The rest of the scene name is left open.
    EXPECT_EQ(GlobalGameData::GetSceneNameByLevel(300).rfind("lvl_300_", 0), 0u);
    // Six blocks of fifty, and past the last level the catalogue starts again with its first entry.
    for (int first = 1; first <= 251; first += 50) {
        EXPECT_TRUE(engine::Resources::Exists(LevelSettings::BlockPath(first))) << LevelSettings::BlockPath(first);
    }
    // 301 is one past the 300 entries, so it wraps round to entry 1.
    EXPECT_EQ(GlobalGameData::GetSceneNameByLevel(301), "lvl_001_ball");
}

TEST_F(ShippedContentTest, EveryCatalogueSceneHasABundleInThePackageOrOnTheServer) {
    for (int lvl = 1; lvl <= 300; ++lvl) {
        const std::string scene = LevelSettings::GetSceneNameByLevel(lvl);
        const std::filesystem::path root(QUARROW_SOURCE_DIR);
        const bool inPackage = std::filesystem::exists(root / "assets/bundles/scenes" / scene);
        const bool onServer = std::filesystem::exists(root / "server/StreamingAssets/Android/bundles/scenes" / scene);
        // One of the two places is enough. The check does not stop the loop, so a single run lists
        // every scene that has no bundle.
        EXPECT_TRUE(inPackage || onServer) << scene;
    }
}

}  // namespace
