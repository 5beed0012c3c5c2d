/*
 * Checks how a level number becomes a level entry: a number above MaxLoopLevel wraps back into the
 * catalogue, the result selects a block of 50 levels, and that block is read from a resource and
 * cached. SetUp writes the configuration and a 100-level catalogue, and some tests replace one
 * block before their first lookup. GetLevel fills the main cache while a scene-name lookup can
 * fill a second one, so the tests compare cached ranges and count load messages to tell a fresh
 * read from a cached one.
 */
#include "game/state/LevelSettings.h"

#include "StartupFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GlobalGameData.h"

namespace {

using brenlow::game::GlobalGameData;
using brenlow::game::LevelSettings;

class LevelSettingsTest : public startup_test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WriteConfig(R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 3, "LevelsConfig": 1})");
        WriteCatalogue(100, 3, R"(,"scene_B":"b","tutorlevel_B":0)");
    }
};

TEST_F(LevelSettingsTest, BlockPathsForCatalogueNumbers) {
    EXPECT_EQ(LevelSettings::BlockPath(1), "platforms/android/diffs/LevelSettings_1_50");
    EXPECT_EQ(LevelSettings::BlockPath(50), "platforms/android/diffs/LevelSettings_1_50");
    EXPECT_EQ(LevelSettings::BlockPath(51), "platforms/android/diffs/LevelSettings_51_100");
    EXPECT_EQ(LevelSettings::BlockPath(100), "platforms/android/diffs/LevelSettings_51_100");
    // Levels 50 and 51 are neighbours in different blocks, so these two lookups must log exactly
    // two loads, in this order.
    LevelSettings::GetLevel(50);
    LevelSettings::GetLevel(51);
    EXPECT_EQ(Lines("[LevelSettings::loadSettings] path:"),
              (std::vector<std::string>{"[LevelSettings::loadSettings] path:platforms/android/diffs/LevelSettings_1_50",
                                        "[LevelSettings::loadSettings] path:platforms/android/diffs/LevelSettings_51_100"}));
}

TEST_F(LevelSettingsTest, WrappingWithMaxLoopLevel100) {
    struct Case {
        int level, catalogue;
        bool looped;
    };
    // Wrapping counts from 1: 101 becomes 1, but 200 becomes 100, where a plain remainder by 100
    // would give 0. Level 100 itself does not count as looped.
    const Case cases[] = {{1, 1, false}, {100, 100, false}, {101, 1, true}, {150, 50, true}, {200, 100, true}, {201, 1, true}};
    for (const Case& c : cases) {
        bool looped = false;
        EXPECT_EQ(LevelSettings::WrapLevel(c.level, 100, &looped), c.catalogue) << c.level;
        EXPECT_EQ(looped, c.looped) << c.level;
        auto entry = LevelSettings::GetLevel(c.level);
        ASSERT_TRUE(entry) << c.level;
        EXPECT_EQ(entry->lvl, c.catalogue);
        EXPECT_EQ(entry->scene, "s" + std::to_string(c.catalogue));
        // A looped level is a plain copy: base scene only, no tutorial, no cohort variants.
        EXPECT_EQ(entry->scene_B, c.looped ? "" : "b") << c.level;
        EXPECT_EQ(entry->tutorlevel_B, c.looped ? -1 : 0) << c.level;
    }
    // Level 1 has tutorlevel_B 0, so a true result here also shows that the base value is used
    // while no cohort is set up.
    EXPECT_TRUE(LevelSettings::GetLevel(1)->GetTutorLevel());
    EXPECT_FALSE(LevelSettings::GetLevel(101)->GetTutorLevel());
}

TEST_F(LevelSettingsTest, CohortBVariantsWithFallBacks) {
    // The stored group has to be in place before initCohort runs; with type 0 and group 9 the B
    // values are the ones chosen below.
    engine::PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_type", 0);
    engine::PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_selectedgroup", 9);
    engine::PlayerPrefs::SetString("brenlow_vellit2_cohortmain_availablegroups", "9");
    GlobalGameData::initCohort(false);
    ASSERT_TRUE(GlobalGameData::LevelsConfigCohortEnabled());
    auto entry = LevelSettings::GetLevel(2);
    EXPECT_EQ(entry->GetSceneName(), "b");
    EXPECT_FALSE(entry->GetTutorLevel());  // tutorlevel_B 0 replaces the base 1
    brenlow::game::LevelDiff plain;
    plain.scene = "base";
    plain.tutorlevel = 1;
    EXPECT_EQ(plain.GetSceneName(), "base");  // empty scene_B falls back
    EXPECT_TRUE(plain.GetTutorLevel());       // tutorlevel_B -1 falls back
    EXPECT_EQ(LevelSettings::GetSceneNameByLevel(120), "s20");  // looped: base scene whatever the cohort
}

TEST_F(LevelSettingsTest, LookupCacheDoesNotEvictTheMainCache) {
    auto current = LevelSettings::GetLevel(7);
    EXPECT_EQ(LevelSettings::MainCacheRange(), (std::pair<int, int>{1, 50}));
    // Level 120 wraps to 20, which lies in the block already held; 77 needs 51..100, and that
    // block must land in the lookup cache.
    EXPECT_EQ(LevelSettings::GetSceneNameByLevel(120), "s20");
    EXPECT_EQ(LevelSettings::GetSceneNameByLevel(77), "s77");
    EXPECT_EQ(LevelSettings::LookupCacheRange(), (std::pair<int, int>{51, 100}));
    EXPECT_EQ(LevelSettings::MainCacheRange(), (std::pair<int, int>{1, 50}));
    // Drops the earlier load messages, so the zero below speaks for GetLevel(8) alone.
    mLines.clear();
    EXPECT_EQ(LevelSettings::GetLevel(8)->lvl, 8);
    EXPECT_EQ(CountLines("[LevelSettings::loadSettings]"), 0);  // served from the main cache
    EXPECT_EQ(LevelSettings::GetLevel(7).get(), current.get());
}

TEST_F(LevelSettingsTest, TheCurrentEntryOutlivesItsBlockInTheCache) {
    auto current = LevelSettings::GetLevel(7);
    // Level 60 replaces block 1..50 in the main cache; the entry held in current must stay
    // readable after that.
    LevelSettings::GetLevel(60);
    EXPECT_EQ(LevelSettings::MainCacheRange(), (std::pair<int, int>{51, 100}));
    EXPECT_EQ(current->scene, "s7");
}

TEST_F(LevelSettingsTest, ABlockWithTensOfThousandsOfBlankLinesReads) {
    std::string text = std::string(26000, '\n') + "{\"LevelsDiff\": [";
    for (int lvl = 1; lvl <= 50; ++lvl)
        text += std::string(lvl > 1 ? "," : "") + "\n\n{\"lvl\":" + std::to_string(lvl) + ",\"scene\":\"s" +
                std::to_string(lvl) + "\"}";
    // Replaces the block from SetUp before this test's first lookup. Asking for level 50, the last
    // entry, needs the whole text to be parsed.
    WriteResource("platforms/android/diffs/LevelSettings_1_50", text + "]}");
    const auto entry = LevelSettings::GetLevel(50);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->scene, "s50");
}

TEST_F(LevelSettingsTest, MalformedBlockLeavesNoBlockInTheCache) {
    // A string where lvl needs a number spoils the block that level 60 falls in. The lookup then
    // yields an empty result, and the cache range reads 0..0.
    WriteResource("platforms/android/diffs/LevelSettings_51_100", R"({"LevelsDiff": [{"lvl": "x"}]})");
    EXPECT_FALSE(LevelSettings::GetLevel(60));
    EXPECT_EQ(CountLines("[LevelsData::CreateFromJSON] Wrong json format!!!"), 1);
    EXPECT_EQ(LevelSettings::MainCacheRange(), (std::pair<int, int>{0, 0}));
}

}  // namespace
