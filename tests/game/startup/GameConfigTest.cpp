/*
 * Checks the game configuration from parsing to use: JSON text becomes a GameConfig or nothing,
 * Validate describes the first unusable value, and getters choose between a base value and its B
 * or C variant. That choice rests on process-wide cohort state and not on the config object, so
 * tests put an assignment into PlayerPrefs and let GlobalGameData take it over before they call a
 * getter. Loading tests go through a resource written by the fixture, while parsing tests hand
 * their text straight to CreateFromJSON. Log checks count the lines collected in mLines.
 */
#include "game/state/GameConfig.h"

#include <fstream>
#include <sstream>

#include "StartupFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GlobalGameData.h"

namespace {

using brenlow::game::GameConfig;
using brenlow::game::GlobalGameData;
using G = GameConfig::ParamGroupTypes;
using engine::PlayerPrefs;

class GameConfigTest : public startup_test::StartupFixture {
protected:
    // Fixes the player's stored assignment and reads it back as a start without a version change does.
    void AssignStored(int cohort, G group) {
        // The list of open groups holds just the selected one, written as the decimal number of
        // its enum value. All three keys must be stored before initCohort runs, because it takes
        // the assignment from the store; a getter called earlier would still follow the previous
        // one.
        PlayerPrefs::SetString("brenlow_vellit2_cohortmain_availablegroups", std::to_string(static_cast<int>(group)));
        PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_selectedgroup", static_cast<int>(group));
        PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_type", cohort);
        GlobalGameData::initCohort(false);
    }
};

TEST_F(GameConfigTest, AbsentMembersKeepTheirDefaults) {
    // ParamsOnStart is present but partial, so NextLifeSecs must stay 60 and MaxLifeCount 3 beside
    // the hintCount that was read. An object that is absent altogether, such as
    // InterstitialsLevelStart, keeps its defaults as a whole.
    auto config = GameConfig::CreateFromJSON(R"({"MaxLoopLevel": 100, "ParamsOnStart": {"hintCount": 3}})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->RatePopupShowLevel, 2);
    // A variant of -1 means "not set", so the _B field starts there while the base field starts
    // with a usable value.
    EXPECT_EQ(config->RatePopupShowLevel_B, -1);
    EXPECT_EQ(config->AdShowIntervalInterstitial, 90);
    EXPECT_EQ(config->DLC_ScenesToCacheAfterDLCLevel, 5);
    EXPECT_EQ(config->ParamsOnStart.hintCount, 3);
    EXPECT_EQ(config->ParamsOnStart.NextLifeSecs, 60);
    EXPECT_EQ(config->ParamsOnStart.MaxLifeCount, 3);
    EXPECT_EQ(config->InterstitialsLevelStart.ADStartShowOnLevel_PauseResumeRestart, 3);
    EXPECT_EQ(config->InterstitialsLevelStart.ADStartShowOnLevel_GameNextLevel, 2);
    EXPECT_EQ(config->LockGameIfNoInternetFeature.StartAfterSeconds, 10);
    EXPECT_EQ(config->LockGameIfNoInternetFeature.AvailableLevelsCountPerSession, 3);
    EXPECT_FLOAT_EQ(config->CorrectEraseMinValue, 1.0f);
}

TEST_F(GameConfigTest, MalformedDocumentYieldsNoneWithTheErrorLine) {
    // The four texts fail in different ways: cut off in the middle, an array at the root, a string
    // where an integer belongs, and a number where an object belongs.
    for (const char* text : {"{\"MaxLoopLevel\": ", "[1,2]", "{\"MaxLoopLevel\": \"many\"}", "{\"ParamsOnStart\": 3}"}) {
        // Without this the count would add up over the texts and exceed one from the second text
        // on.
        mLines.clear();
        EXPECT_FALSE(GameConfig::CreateFromJSON(text)) << text;
        EXPECT_EQ(CountLines("[LevelsData::CreateFromJSON] Wrong json format!!!"), 1) << text;
    }
}

TEST_F(GameConfigTest, LoadStripsLineFeedsAndLogsTheText) {
    WriteConfig("{\n\n\"MaxLoopLevel\": 100,\n\"ConfigVersion\": 7\n}");
    auto config = GameConfig::LoadCnfg();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->ConfigVersion, 7);
    ASSERT_EQ(CountLines("got GameConfig.json:"), 1);
    // Four line feeds went in and none comes out, while the space after a colon stays: the log
    // shows the text as it is after stripping.
    EXPECT_EQ(Lines("got GameConfig.json:")[0], "got GameConfig.json:{\"MaxLoopLevel\": 100,\"ConfigVersion\": 7}");
}

TEST_F(GameConfigTest, MissingOrEmptyResourceYieldsNone) {
    EXPECT_FALSE(GameConfig::LoadCnfg());
    // Stripping leaves nothing of this resource, and that must end as no config, like the absent
    // file above, and not as a config full of defaults.
    WriteConfig("\n\n");
    EXPECT_FALSE(GameConfig::LoadCnfg());
}

TEST_F(GameConfigTest, CohortRule) {
    struct Case {
        int cohort;
        G selected;
        int base, b, c, expected;
    };
    // A variant is read only when the selected group is the field's own. Cohort 0 then takes B and
    // cohort 1 takes C, and a variant of -1 falls back to the base and not to the other variant:
    // cohort 1 with base 2, B 5 and C -1 gives 2, not 5.
    const Case cases[] = {
        {0, G::RatePopupShowLevel_group, 2, -1, 9, 2},    // B variant not set: base
        {0, G::RatePopupShowLevel_group, 2, -2, 9, -2},   // -2 is a value, used as it is
        {0, G::RatePopupShowLevel_group, 2, 5, 9, 5},     // B reads B
        {1, G::RatePopupShowLevel_group, 2, 5, 9, 9},     // C reads C
        {1, G::RatePopupShowLevel_group, 2, 5, -1, 2},    // C not set: base
        {100, G::RatePopupShowLevel_group, 2, 5, 9, 2},   // A is the control
        {2, G::RatePopupShowLevel_group, 2, 5, 9, 2},     // a drawn 2 reads the base like A
        {0, G::FreeHintEveryDay_group, 2, 5, 9, 2},       // another group selected: base
    };
    for (const Case& c : cases) {
        AssignStored(c.cohort, c.selected);
        GameConfig config;
        config.RatePopupShowLevel = c.base;
        config.RatePopupShowLevel_B = c.b;
        config.RatePopupShowLevel_C = c.c;
        EXPECT_EQ(config.GetRatePopupShowLevel(), c.expected) << "cohort " << c.cohort << " B " << c.b << " C " << c.c;
    }
}

TEST_F(GameConfigTest, NestedGettersFollowTheirGroup) {
    GameConfig config;
    config.ParamsOnStart.hintCount = 3;
    config.ParamsOnStart.hintCount_B = 5;
    config.InterstitialsLevelStart.ADStartShowOnLevel_GameNextLevel = 4;
    config.InterstitialsLevelStart.ADStartShowOnLevel_GameNextLevel_B = 6;
    config.FreeHintEveryDay = 0;
    config.FreeHintEveryDay_B = 1;
    // Only hintCount moves to its B value 5 here. The ad level stays at 4 and the free hint at 0,
    // although both have B values as well.
    AssignStored(0, G::ParamsOnStart_group);
    EXPECT_EQ(config.ParamsOnStart.GethintCount(), 5);
    EXPECT_EQ(config.InterstitialsLevelStart.GetADStartShowOnLevel_GameNextLevel(), 4);
    EXPECT_FALSE(config.GetFreeHintEveryDay());
    // The same config object now answers differently, 3 for the hints and 6 for the ad level,
    // because getters look at the assignment when they are called and not when the config is
    // built.
    AssignStored(0, G::ADStartShowOnLevelParams_group);
    EXPECT_EQ(config.ParamsOnStart.GethintCount(), 3);
    EXPECT_EQ(config.InterstitialsLevelStart.GetADStartShowOnLevel_GameNextLevel(), 6);
    AssignStored(0, G::FreeHintEveryDay_group);
    EXPECT_TRUE(config.GetFreeHintEveryDay());
}

TEST_F(GameConfigTest, OpenGroups) {
    struct Case {
        const char* json;
        std::vector<G> expected;
    };
    // A B value of 0 or more opens its group; -1 and -2 do not, although the getters accept -2 as
    // a value. The result does not follow the order of the document: the second row names
    // FreeHintEveryDay_B first and gets its group last. When nothing is open the list holds
    // not_in_cohort_group and is not empty.
    const Case cases[] = {
        {R"({"RatePopupShowLevel": 4, "RatePopupShowLevel_C": 3, "ParamsOnStart": {"hintCount_C": 1}})",
         {G::not_in_cohort_group}},  // no _B field: nothing open, C variants play no part
        {R"({"FreeHintEveryDay_B": 1, "RatePopupShowLevel_B": 0, "ParamsOnStart": {"tutorBombSecs_B": 0}})",
         {G::ParamsOnStart_group, G::RatePopupShowLevel_group, G::FreeHintEveryDay_group}},
        {R"({"InterstitialsLevelStart": {"ADStartShowOnLevel_StartLevelStart_B": 5}, "ModesTime": {"bomb_time_B": 3},
             "TutorForBonusLevels_Active_B": 1, "Timer_B": 2})",
         {G::ADStartShowOnLevelParams_group, G::ModesTime_group, G::Timer_group, G::TutorForBonusLevels_Active_group}},
        {R"({"AdShowIntervalInterstitial_B": -1, "ParamsOnStart": {"hintCount_B": -2}})", {G::not_in_cohort_group}},
    };
    for (const Case& c : cases) {
        auto config = GameConfig::CreateFromJSON(c.json);
        ASSERT_TRUE(config) << c.json;
        EXPECT_EQ(config->GetAvailableParamGroups(), c.expected) << c.json;
    }
}

TEST_F(GameConfigTest, EveryValueHasARangeAndTheShippedDocumentLiesWithinThem) {
    GameConfig defaults;
    defaults.MaxLoopLevel = 100;  // the one value without a usable default
    EXPECT_EQ(defaults.Validate(), "") << "every field has a range, and every default lies in it";
    // The shipped document is parsed without LoadCnfg, which works because line feeds between JSON
    // tokens are plain whitespace.
    std::ifstream in(std::string(QUARROW_SOURCE_DIR) + "/assets/platforms/android/GameConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto shipped = GameConfig::CreateFromJSON(text.str());
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->Validate(), "");
}

TEST_F(GameConfigTest, BlankLinesAnyNumberOfThemAreRemovedWithoutRecursion) {
    // Two runs of 26000 line feeds: a removal that called itself once for each would go 52000
    // calls deep and could exhaust the stack.
    WriteConfig(std::string(26000, '\n') + R"({"MaxLoopLevel": 100,)" + std::string(26000, '\n') + R"("ConfigVersion": 7})");
    const auto config = GameConfig::LoadCnfg();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->ConfigVersion, 7);
}

TEST_F(GameConfigTest, ValidateNamesTheUnusableField) {
    struct Case {
        const char* json;
        const char* part;  // "" when usable
    };
    // Some limits apply only while another value makes them matter. CohortMainParamsCount may be 0
    // while the percentage is 0 but not at 30, and DLC_ScenesBeginLoadAtLevel may be 0 while
    // DLC_Active is 0 but must reach 2 once it is 1.
    const Case cases[] = {
        {R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 3})", ""},
        {R"({"MaxLoopLevel": 0, "CohortMainParamsCount": 3})", "MaxLoopLevel is 0"},
        {R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 0, "CohortAllTypes_UsersPercentage": 30})",
         "CohortMainParamsCount is 0, it must be at least 1 while CohortAllTypes_UsersPercentage is 30"},
        // Nobody is drawn into a test: the count is not needed, and a document without it is usable.
        {R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 0})", ""},
        {R"({"MaxLoopLevel": 100})", ""},
        {R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 3, "CohortAllTypes_UsersPercentage": 101})",
         "CohortAllTypes_UsersPercentage is 101"},
        // Every value has a range; the first value outside its own is named, and nothing after it.
        {R"({"MaxLoopLevel": 2147483647})", "MaxLoopLevel is 2147483647, it must lie between 1 and 10000"},
        {R"({"MaxLoopLevel": 100, "DLC_ScenesToCacheAfterDLCLevel": 2147483647})",
         "DLC_ScenesToCacheAfterDLCLevel is 2147483647, it must lie between 0 and 100"},
        {R"({"MaxLoopLevel": 100, "RatePopupShowLevel_B": -5})",
         "RatePopupShowLevel_B is -5, it must be -1 (not set) or lie between 0 and 1000000"},
        {R"({"MaxLoopLevel": 100, "RatePopupShowLevel_B": -1, "FreeHintEveryDay_C": 1})", ""},
        {R"({"MaxLoopLevel": 100, "ParamsOnStart": {"hintCount": 10000}})", "ParamsOnStart.hintCount is 10000"},
        {R"({"MaxLoopLevel": 100, "LockGameIfNoInternetFeature": {"Active": 2}, "VibroSuccessMSec": -1})",
         "VibroSuccessMSec is -1"},
        {R"({"MaxLoopLevel": 100, "DLC_Active": 1, "DLC_ScenesBeginLoadAtLevel": 1})",
         "DLC_ScenesBeginLoadAtLevel is 1, it must be at least 2 while DLC_Active is 1"},
        {R"({"MaxLoopLevel": 100, "DLC_Active": 1, "DLC_ScenesBeginLoadAtLevel": 16})", ""},
        {R"({"MaxLoopLevel": 100, "DLC_Active": 0, "DLC_ScenesBeginLoadAtLevel": 0})", ""},
        {R"({"MaxLoopLevel": 100, "TutorEnabled_B": 1, "ModesTime": {"bomb_time_B": 30}})", ""},
    };
    for (const Case& c : cases) {
        const std::string error = GameConfig::CreateFromJSON(c.json)->Validate();
        if (std::string(c.part).empty()) {
            EXPECT_EQ(error, "") << c.json;
        } else {
            // The row gives only a piece of the message, so the resource name and the single-line
            // form are checked separately for each refused document.
            EXPECT_NE(error.find(c.part), std::string::npos) << error;
            EXPECT_NE(error.find("platforms/android/GameConfig"), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

}  // namespace
