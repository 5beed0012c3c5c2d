/*
 * Checks how the player's state starts, is saved and comes back in a later process. A test writes
 * a configuration and stored PlayerPrefs values, calls InitState to start the game state, and uses
 * Restart for a new process that keeps the store. The level, hints, install date, switches and
 * cohort assignment share that one store, so many tests compare the values in memory with the
 * stored keys. A configuration or catalogue fault ends up in ConfigError, and a refused
 * configuration must leave the store as it was.
 */
#include "game/state/GlobalGameData.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "StartupFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "game/state/LevelSettings.h"
#include "sdk/locale/PlatformBridge.h"
#include "sdk/locale/RecordingPlatformBridge.h"

namespace {

using brenlow::game::GameConfig;
using brenlow::game::GameStates;
using brenlow::game::GlobalGameData;
using engine::PlayerPrefs;

// It has no percentage and no _B field, so nobody is drawn into a test and getters give base
// values. The hintCount of 3 is what a new player starts with, and tests use it to recognise that
// saved hints were not read.
constexpr const char* kBaseConfig =
    R"({"ConfigVersion": 1, "MaxLoopLevel": 100, "CohortMainParamsCount": 3, "ParamsOnStart": {"hintCount": 3}})";

class GlobalGameDataTest : public startup_test::StartupFixture {
protected:
    // Each test gets a valid catalogue for levels 1 to 100, which matches the MaxLoopLevel of 100
    // in the configurations, so a test that expects a catalogue fault has to cause it.
    void SetUp() override {
        StartupFixture::SetUp();
        WriteCatalogue(100, 3);
    }
    // The extra text goes in directly before the closing brace, so it must be empty or start with
    // a comma, for example , "RatePopupShowLevel_B": 5.
    std::string CohortConfig(int percentage, int version, const std::string& extra) {
        return "{\"ConfigVersion\": " + std::to_string(version) + ", \"MaxLoopLevel\": 100, \"CohortMainParamsCount\": 3," +
               " \"CohortAllTypes_UsersPercentage\": " + std::to_string(percentage) + extra + "}";
    }
};

TEST_F(GlobalGameDataTest, FreshInstallation) {
    WriteConfig(kBaseConfig);
    EXPECT_TRUE(GlobalGameData::IsInstallSession());
    InitState();
    EXPECT_TRUE(GlobalGameData::Inited());
    EXPECT_TRUE(GlobalGameData::IsInstallSession());  // fixed for the whole first process
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 3);
    ASSERT_TRUE(GlobalGameData::LevelDifficulty());
    EXPECT_EQ(GlobalGameData::LevelDifficulty()->scene, "s1");
    EXPECT_EQ(GlobalGameData::GetLevelBySceneName("s42"), 42);
    // An unknown scene gives 0, which cannot be mistaken for a level because levels start at 1.
    EXPECT_EQ(GlobalGameData::GetLevelBySceneName("nothing"), 0);
    EXPECT_EQ(GlobalGameData::SceneNameLevelDict().size(), 100u);
    EXPECT_EQ(CountLines("[GlobalGameData::Init] cfg loaded ver:1"), 1);
    const std::string installDate = PlayerPrefs::GetString("savedata_cold_launch_date");
    // This equality needs a clock that stands still between InitState and the check; time moves on
    // only through Advance below.
    EXPECT_EQ(installDate, std::to_string(engine::Clock::UtcNowTicks()));
    EXPECT_EQ(GlobalGameData::GetInstallDate(), engine::Clock::UtcNowTicks());

    // One day passes before the second start, so a date that was written again would differ from
    // the stored one and be noticed.
    engine::Clock::Advance(engine::TimeSpan::TicksPerDay);
    Restart();
    EXPECT_FALSE(GlobalGameData::IsInstallSession());
    InitState();
    EXPECT_EQ(PlayerPrefs::GetString("savedata_cold_launch_date"), installDate);  // stored once, never changed
    EXPECT_EQ(std::to_string(GlobalGameData::GetInstallDate()), installDate);
}

TEST_F(GlobalGameDataTest, ResumeAfterSolvingLevelFiveAtSixWithTheHintsSavedThen) {
    WriteConfig(kBaseConfig);
    InitState();
    // Level 5 is saved with 7 hints, and the two spent on level 6 exist only in memory. The
    // restart therefore goes on at level 6 with 7 hints, not 5.
    GlobalGameData::SetLevel(5);
    GlobalGameData::SetBoosterHintCount(7);
    GlobalGameData::SaveDataFinishScreen();  // level 5 solved
    GlobalGameData::LevelIncrease();
    // Set after the save, so the stored state is not touched by it; this is why RestoreGameMode
    // stays false after the restart.
    GlobalGameData::CurrentGameState = GameStates::InGame;
    GlobalGameData::DecreaseBoosterHint();  // spent while playing level 6, never saved
    GlobalGameData::DecreaseBoosterHint();
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 5);

    Restart();
    InitState();
    EXPECT_EQ(GlobalGameData::Level(), 6);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 7);
    EXPECT_EQ(GlobalGameData::LevelDifficulty()->lvl, 6);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::Other);
    EXPECT_FALSE(GlobalGameData::RestoreGameMode);  // the stored state was Other when level 5 was solved
}

TEST_F(GlobalGameDataTest, StoredLevelBelowOneStartsAtOneWithoutReadingHints) {
    WriteConfig(kBaseConfig);
    // A stored level of 0 makes the whole save unusable. The 9 hints stored beside it are ignored
    // in favour of the configured 3, and the stored game state is not restored either.
    PlayerPrefs::SetInt("bernlow_quarrow_level", 0);
    PlayerPrefs::SetInt("bernlow_quarrow_game_state", 0);
    PlayerPrefs::SetInt("brenlow_quarrow_booster_hint_new", 9);
    InitState();
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 3);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::Other);
    EXPECT_EQ(CountLines("[GlobalGameData::getSavedData] saved level:0!!!"), 1);
}

TEST_F(GlobalGameDataTest, InGameAtTheLastSaveRestoresTheGameMode) {
    WriteConfig(kBaseConfig);
    PlayerPrefs::SetInt("bernlow_quarrow_level", 12);
    // The stored 0 stands for InGame. It comes back only as the RestoreGameMode flag, while
    // CurrentGameState itself still starts as Other.
    PlayerPrefs::SetInt("bernlow_quarrow_game_state", 0);
    PlayerPrefs::SetInt("brenlow_quarrow_booster_hint_new", 4);
    InitState();
    EXPECT_TRUE(GlobalGameData::RestoreGameMode);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::Other);
    EXPECT_EQ(GlobalGameData::Level(), 12);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 4);
}

TEST_F(GlobalGameDataTest, ColdLaunchDateThatIsNotADecimalIntegerIsReplacedByNow) {
    WriteConfig(kBaseConfig);
    // The whole string has to be a number: trailing letters as in 12x and a leading space are
    // refused, not skipped or cut off.
    for (const char* stored : {"yesterday", "12x", " 5", ""}) {
        // The restart comes first so that InitState reads the date again; without it the value
        // from the previous pass would still be in memory.
        Restart();
        PlayerPrefs::SetString("savedata_cold_launch_date", stored);
        mLines.clear();
        InitState();
        EXPECT_EQ(CountLines("stored cold launch date is not a decimal tick count; replaced by now"), 1) << stored;
        EXPECT_EQ(GlobalGameData::GetInstallDate(), engine::Clock::UtcNowTicks()) << stored;
        EXPECT_EQ(PlayerPrefs::GetString("savedata_cold_launch_date"), std::to_string(engine::Clock::UtcNowTicks()));
    }
}

TEST_F(GlobalGameDataTest, LevelSetterAndHintEdges) {
    WriteConfig(kBaseConfig);
    InitState();
    std::vector<int> levels;
    std::vector<int> hints;
    // Its address serves as the subscriber's key, so the same address must be given to Remove.
    int key = 0;
    GlobalGameData::OnLevelChangedEvent.Add(&key, [&levels](int l) { levels.push_back(l); });
    GlobalGameData::OnBoosterHintCountChangedEvent.Add(&key, [&hints](int h) { hints.push_back(h); });
    // The level starts at 1 and the setter limits the value before it compares. SetLevel(0)
    // becomes 1 and changes nothing, while SetLevel(-3) after 4 becomes 1 and is announced, so the
    // events are 4 and 1.
    GlobalGameData::SetLevel(1);   // equal: nothing
    GlobalGameData::SetLevel(0);   // already 1: nothing
    GlobalGameData::SetLevel(4);
    GlobalGameData::SetLevel(-3);  // below 1: 1
    // The hints start at 3, so going to 0 is announced. The decrease at 0 is silent and the
    // increase announces 1, which gives 0 and 1.
    GlobalGameData::SetBoosterHintCount(0);
    GlobalGameData::DecreaseBoosterHint();  // at 0: nothing
    GlobalGameData::IncreaseBoosterHint();
    // The handlers hold references to local vectors, so they must be removed before the test ends
    // or a later event would write into dead objects.
    GlobalGameData::OnLevelChangedEvent.Remove(&key);
    GlobalGameData::OnBoosterHintCountChangedEvent.Remove(&key);
    EXPECT_EQ(levels, (std::vector<int>{4, 1}));
    EXPECT_EQ(hints, (std::vector<int>{0, 1}));
}

TEST_F(GlobalGameDataTest, SwitchesSaveAndAnnounceEvenTheSameValue) {
    WriteConfig(kBaseConfig);
    // Nothing is stored yet, so these are the defaults: music and sounds off, vibration on.
    // InitState has not been called, so the switches can be read without it.
    EXPECT_FALSE(GlobalGameData::MusicEnabled());
    EXPECT_FALSE(GlobalGameData::SoundsEnabled());
    EXPECT_TRUE(GlobalGameData::VibroEnabled());
    int raised = 0;
    GlobalGameData::OnSettingsChangedEvent.Add(&raised, [&raised] { ++raised; });
    // Vibration is already on, yet this call counts towards the two events and writes the key. The
    // level setter differs, as it ignores an equal value.
    GlobalGameData::SetVibroEnabled(true);
    GlobalGameData::SetMusicEnabled(true);
    GlobalGameData::OnSettingsChangedEvent.Remove(&raised);
    EXPECT_EQ(raised, 2);
    // The fallback of -1 is neither on nor off, so a key that was never written cannot pass as a
    // stored switch.
    EXPECT_EQ(PlayerPrefs::GetInt("brenlow_vibro_on", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("brenlow_music_on", -1), 1);
}

// The hand and theme switches are stored like the others; until the player sets the theme it follows
// the device's preference, asked once, and is off when the device states none.
TEST_F(GlobalGameDataTest, HandAndThemeSwitchesAreStoredAndTheThemeFollowsTheDeviceUntilSet) {
    WriteConfig(kBaseConfig);
    struct Case {
        std::optional<bool> device;
        std::optional<int> stored;
        bool dark;
    };
    // A stored choice wins over the device in both directions: a dark device with a stored 0 gives
    // light, and a light device with a stored 1 gives dark.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false}, {true, std::nullopt, true}, {false, std::nullopt, false},
        {true, 0, false},                    {false, 1, true},           {std::nullopt, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "device " << (c.device ? int(*c.device) : -1) << " stored "
                                          << (c.stored ? *c.stored : -1));
        // The reset drops the theme remembered from the previous row and the deletion drops its
        // stored choice; with either left over, the device would not be asked in this row.
        GlobalGameData::ResetState();
        PlayerPrefs::DeleteKey("brenlow_dark_theme");
        if (c.stored) PlayerPrefs::SetInt("brenlow_dark_theme", *c.stored);
        auto bridge = std::make_shared<sdk::RecordingPlatformBridge>();
        bridge->DarkTheme = c.device;
        sdk::PlatformBridge::Set(bridge);
        EXPECT_EQ(GlobalGameData::DarkTheme(), c.dark);
        // Read a second time on purpose: the count below would be 2 if the device's answer were
        // not remembered.
        EXPECT_EQ(GlobalGameData::DarkTheme(), c.dark);
        const auto asked = std::count(bridge->Calls.begin(), bridge->Calls.end(), "PrefersDarkTheme");
        EXPECT_EQ(asked, c.stored ? 0 : 1) << "the device is asked once, and only while the player has not chosen";
    }

    GlobalGameData::ResetState();
    EXPECT_FALSE(GlobalGameData::LeftHanded());
    int raised = 0;
    GlobalGameData::OnSettingsChangedEvent.Add(&raised, [&raised] { ++raised; });
    GlobalGameData::SetLeftHanded(true);
    // The last row left a stored 1, so this call must overwrite it with 0, and the read after the
    // next reset must give light.
    GlobalGameData::SetDarkTheme(false);
    GlobalGameData::OnSettingsChangedEvent.Remove(&raised);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(GlobalGameData::LeftHanded());
    EXPECT_FALSE(GlobalGameData::DarkTheme());
    EXPECT_EQ(PlayerPrefs::GetInt("brenlow_left_handed", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("brenlow_dark_theme", -1), 0);
    // A later process reads them back from the store.
    GlobalGameData::ResetState();
    EXPECT_TRUE(GlobalGameData::LeftHanded());
    EXPECT_FALSE(GlobalGameData::DarkTheme());
}

TEST_F(GlobalGameDataTest, LoopNumberWithMaxLoopLevel100) {
    WriteConfig(kBaseConfig);
    // The pairs fit (level - 1) / 100 + 1 in whole numbers: level 100 gives 99 / 100 + 1 = 1,
    // level 101 gives 2, and level 201 gives 3. The edges matter because level / 100 + 1 would
    // already put level 100 into the second loop.
    const std::pair<int, int> cases[] = {{1, 1}, {100, 1}, {101, 2}, {150, 2}, {200, 2}, {201, 3}};
    for (auto [level, loop] : cases) {
        GlobalGameData::SetLevel(level);
        EXPECT_EQ(GlobalGameData::CurrentLevelLoop(), loop) << level;
    }
}

TEST_F(GlobalGameDataTest, GroupMapTextFromStoredKeys) {
    // The stored text holds group numbers separated by semicolons. Number 3 is selected with type
    // 0, so that group shows B, and the other open groups show A.
    PlayerPrefs::SetString("brenlow_vellit2_cohortmain_availablegroups", "1;3;5");
    PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_selectedgroup", 3);
    PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_type", 0);
    GlobalGameData::checkAvailableCohortGroups();
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(),
              "ParamsOnStart_group:A/RatePopupShowLevel_group:B/AdShowIntervalInterstitial_group:A");
    PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_type", 2);
    // Group 9 is not in the stored list, yet it is added at the end as LevelsConfig_group and
    // shows the type as the number 2 instead of a letter. The open groups all fall back to A
    // because none of them is selected.
    PlayerPrefs::SetInt("brenlow_quarrow_cohortmain_selectedgroup", 9);
    GlobalGameData::checkAvailableCohortGroups();
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(),
              "ParamsOnStart_group:A/RatePopupShowLevel_group:A/AdShowIntervalInterstitial_group:A/LevelsConfig_group:2");
    // The x is not a number and 300 is not a known group, so only group 1 remains from the list;
    // the selected group 9 is still added after it.
    PlayerPrefs::SetString("brenlow_vellit2_cohortmain_availablegroups", "1;x;300");  // tampered pieces are skipped
    GlobalGameData::checkAvailableCohortGroups();
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), "ParamsOnStart_group:A/LevelsConfig_group:2");
}

TEST_F(GlobalGameDataTest, EveryPlayerEntersATestAtHundredPercent) {
    WriteConfig(CohortConfig(100, 1, R"(, "RatePopupShowLevel_B": 5, "ParamsOnStart": {"hintCount_B": 4})"));
    InitState();
    // The draw may end on any of the three types or either open group, so the test checks the
    // allowed range and not one outcome. The upper limit of 2 follows from a CohortMainParamsCount
    // of 3.
    const int cohort = GlobalGameData::CurrentCohortType();
    EXPECT_GE(cohort, 0);
    EXPECT_LE(cohort, 2);
    const auto group = GameConfig::selectedGroupForCohort;
    EXPECT_TRUE(group == GameConfig::ParamGroupTypes::ParamsOnStart_group ||
                group == GameConfig::ParamGroupTypes::RatePopupShowLevel_group);
    EXPECT_EQ(PlayerPrefs::GetString("brenlow_vellit2_cohortmain_availablegroups"), "1;3");
    EXPECT_EQ(GlobalGameData::AvailableCohortGroups().size(), 2u);
    // One line for each open group, not just for the selected one, and no removal because there
    // was no earlier assignment.
    EXPECT_EQ(CountLines("[COHORT] Main Added; new name:"), 2);
    EXPECT_EQ(CountLines("[COHORT] Main removed"), 0);
}

TEST_F(GlobalGameDataTest, NobodyEntersATestAtZeroPercent) {
    WriteConfig(CohortConfig(0, 1, R"(, "RatePopupShowLevel_B": 5, "RatePopupShowLevel": 2)"));
    InitState();
    // A player outside the tests has no stored type or group list, but the selected group is
    // written as 0. The type then reads as 100, the control, so the popup level is the base 2
    // although a B value of 5 exists.
    EXPECT_FALSE(PlayerPrefs::HasKey("brenlow_quarrow_cohortmain_type"));
    EXPECT_FALSE(PlayerPrefs::HasKey("brenlow_vellit2_cohortmain_availablegroups"));
    EXPECT_EQ(PlayerPrefs::GetInt("brenlow_quarrow_cohortmain_selectedgroup", -1), 0);
    EXPECT_EQ(GlobalGameData::CurrentCohortType(), 100);
    EXPECT_EQ(GameConfig::selectedGroupForCohort, GameConfig::ParamGroupTypes::not_in_cohort_group);
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), "");
    EXPECT_EQ(GlobalGameData::RatePopupShowLevel(), 2);
    EXPECT_EQ(CountLines("[COHORT] Main Added"), 0);
}

TEST_F(GlobalGameDataTest, VersionChangeRemovesEveryOldEntryThenAddsEveryNewOne) {
    const std::string groups = R"(, "RatePopupShowLevel_B": 5, "FreeHintEveryDay_B": 1)";
    WriteConfig(CohortConfig(100, 1, groups));
    InitState();
    // Kept for the version change below, where the removal lines must name exactly these entries.
    const std::vector<std::string> added = Lines("[COHORT] Main ");
    ASSERT_EQ(added.size(), 2u);

    // Same application version and configuration version: no events, the assignment stays.
    const std::string text = GlobalGameData::AvailableCohortGroupString();
    // The same versions again: the stored assignment is taken over without a new draw. The log is
    // cleared first so that only lines of this start are counted.
    Restart();
    mLines.clear();
    InitState();
    EXPECT_EQ(CountLines("[COHORT]"), 0);
    EXPECT_EQ(GlobalGameData::AvailableCohortGroupString(), text);

    // A new configuration version: Remove for each old entry, then Add for each new one.
    WriteConfig(CohortConfig(100, 2, groups));
    Restart();
    mLines.clear();
    InitState();
    const std::vector<std::string> lines = Lines("[COHORT] Main ");
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 2; ++i) {
        const std::string prefix = "[COHORT] Main Added; new name:";
        // The rest of the old line after the prefix, group and variant, must come back in the
        // removal line in the same order. This works only if the old assignment is still known
        // when it is removed, so removal has to come before the new draw.
        EXPECT_EQ(lines[i], "[COHORT] Main removed; last name:" + added[i].substr(prefix.size()));
    }
    // Only the group name is checked, because the new draw may give it a different variant from
    // before.
    EXPECT_NE(lines[2].find("[COHORT] Main Added; new name:RatePopupShowLevel_group:"), std::string::npos);
    EXPECT_NE(lines[3].find("[COHORT] Main Added; new name:FreeHintEveryDay_group:"), std::string::npos);

    // An application update does the same.
    engine::Application::SetVersion("1.1.0");
    Restart();
    mLines.clear();
    InitState();
    EXPECT_EQ(CountLines("[COHORT] Main removed"), 2);
    EXPECT_EQ(CountLines("[COHORT] Main Added"), 2);
    // Both versions are stored so that the next start can compare them; a start that did not store
    // them would draw again each time.
    EXPECT_EQ(PlayerPrefs::GetString("brenlow_quarrow_app_ver"), "1.1.0");
    EXPECT_EQ(PlayerPrefs::GetInt("brenlow_quarrow_ver"), 2);
}

TEST_F(GlobalGameDataTest, NoOpenGroupPutsATestedPlayerOnGroupZero) {
    // The player is drawn at 100 percent, but without a _B field there is no group to test. The
    // stored list is then 0, the number of not_in_cohort_group, unlike at zero percent, where the
    // key is missing.
    WriteConfig(CohortConfig(100, 1, ""));
    InitState();
    EXPECT_EQ(GameConfig::selectedGroupForCohort, GameConfig::ParamGroupTypes::not_in_cohort_group);
    EXPECT_EQ(PlayerPrefs::GetString("brenlow_vellit2_cohortmain_availablegroups"), "0");
    EXPECT_EQ(GlobalGameData::RatePopupShowLevel(), 2);  // base values everywhere
}

TEST_F(GlobalGameDataTest, ConfigurationAndCatalogueFaultsAreReportedInOneLine) {
    struct Case {
        const char* name;
        // Puts one fault on top of a valid catalogue. It gets the fixture as an argument, since
        // the functions in the table capture nothing.
        std::function<void(GlobalGameDataTest&)> prepare;
        const char* part;
    };
    const Case cases[] = {
        {"missing configuration", [](GlobalGameDataTest&) {}, "platforms/android/GameConfig: the configuration is missing"},
        {"malformed configuration", [](GlobalGameDataTest& t) { t.WriteConfig("{\"MaxLoopLevel\": 1"); },
         "platforms/android/GameConfig: the configuration is missing, empty or malformed"},
        {"MaxLoopLevel 0", [](GlobalGameDataTest& t) { t.WriteConfig(R"({"MaxLoopLevel": 0, "CohortMainParamsCount": 3})"); },
         "MaxLoopLevel is 0"},
        {"CohortMainParamsCount 0",
         [](GlobalGameDataTest& t) {
             t.WriteConfig(R"({"MaxLoopLevel": 100, "CohortMainParamsCount": 0, "CohortAllTypes_UsersPercentage": 30})");
         },
         "CohortMainParamsCount is 0"},
        {"value out of its range",
         [](GlobalGameDataTest& t) { t.WriteConfig(R"({"MaxLoopLevel": 2147483647, "CohortMainParamsCount": 3})"); },
         "MaxLoopLevel is 2147483647, it must lie between 1 and 10000"},
        {"missing block",
         [](GlobalGameDataTest& t) { t.WriteConfig(R"({"MaxLoopLevel": 120, "CohortMainParamsCount": 3})"); },
         "platforms/android/diffs/LevelSettings_101_150: the catalogue block is missing or malformed"},
        {"missing entry",
         [](GlobalGameDataTest& t) {
             t.WriteConfig(kBaseConfig);
             // The block keeps its entry for 51 only, so the first gap, level 52, is the one
             // reported.
             t.WriteResource("platforms/android/diffs/LevelSettings_51_100",
                             R"({"LevelsDiff": [{"lvl": 51, "scene": "a"}]})");
         },
         "platforms/android/diffs/LevelSettings_51_100: no entry for level 52"},
        {"duplicate scene",
         [](GlobalGameDataTest& t) {
             t.WriteConfig(kBaseConfig);
             std::string text = "{\"LevelsDiff\": [";
             // Levels 51 to 100 get their usual names except 77, which takes s3. Level 3 has that
             // name in another block, so the check has to compare names across blocks.
             for (int l = 51; l <= 100; ++l)
                 text += std::string(l > 51 ? "," : "") + "{\"lvl\":" + std::to_string(l) + ",\"scene\":\"" +
                         (l == 77 ? std::string("s3") : "s" + std::to_string(l)) + "\"}";
             t.WriteResource("platforms/android/diffs/LevelSettings_51_100", text + "]}");
         },
         "scene name \"s3\" of level 77 is already used by level 3"},
    };
    for (const Case& c : cases) {
        // Undoes the previous row: its configuration is removed, so the first row really has none,
        // and the catalogue is written again over any broken block. The restart has to follow
        // prepare so that the new files are the ones read.
        std::filesystem::remove(mRoot / "assets/platforms/android/GameConfig.json");
        WriteCatalogue(100, 3);
        c.prepare(*this);
        Restart();
        InitState();
        EXPECT_NE(GlobalGameData::ConfigError().find(c.part), std::string::npos)
            << c.name << ": " << GlobalGameData::ConfigError();
        EXPECT_EQ(GlobalGameData::ConfigError().find('\n'), std::string::npos) << c.name;
        // Even without a usable configuration, or with a MaxLoopLevel of 0 as the divisor, the
        // loop number has to stay at 1.
        EXPECT_EQ(GlobalGameData::CurrentLevelLoop(), 1) << c.name;  // never divides by zero
    }
}

TEST_F(GlobalGameDataTest, ARefusedConfigurationChangesNothingStored) {
    // A player in a test, with versions and an install date stored by an earlier start.
    WriteConfig(CohortConfig(100, 1, ", \"RatePopupShowLevel_B\": 4"));
    InitState();
    // The snapshot holds the whole store, so a key that is changed, added or lost by a refused
    // start is noticed without being listed here.
    const auto before = PlayerPrefs::AllEntries();
    ASSERT_TRUE(PlayerPrefs::HasKey("brenlow_quarrow_cohortmain_type"));
    // The three are refused for different reasons: a level limit of 0, a negative version and text
    // that is not JSON. None carries the stored version 1, so comparing versions before refusing
    // the document would start a new draw.
    for (const char* broken : {R"({"MaxLoopLevel": 0})", R"({"MaxLoopLevel": 100, "ConfigVersion": -3})", "{ not json"}) {
        SCOPED_TRACE(broken);
        WriteConfig(broken);
        Restart();
        InitState();
        EXPECT_FALSE(GlobalGameData::ConfigError().empty());
        const auto after = PlayerPrefs::AllEntries();
        // The sizes must match before the entries are compared by index, or the loop could read
        // past the end of the earlier list.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].key, before[i].key);
            EXPECT_EQ(after[i].Text(), before[i].Text()) << after[i].key;
        }
        // The log is not cleared in this test, so the count covers the first start too, which
        // removed nothing.
        EXPECT_EQ(CountLines("[COHORT] Main removed"), 0) << "no re-draw with default values";
    }
}

TEST_F(GlobalGameDataTest, StoredNumbersNeverOverflow) {
    WriteConfig(kBaseConfig);
    // This is the largest 32-bit int, so adding one without a check would be signed overflow,
    // which is undefined in C++.
    PlayerPrefs::SetInt("savedata_played_levels_count", 2147483647);
    PlayerPrefs::SetInt("bernlow_quarrow_level", 2147483647);
    PlayerPrefs::SetInt("brenlow_quarrow_booster_hint_new", 2147483647);
    InitState();
    GlobalGameData::IncrementPlayedLevelsCount();
    EXPECT_EQ(GlobalGameData::PlayedLevelsCount(), 2147483647) << "a counter stops at its largest value";
    EXPECT_EQ(GlobalGameData::Level(), GlobalGameData::MaxLevelNumber);
    EXPECT_EQ(CountLines("lies past the last level number"), 1);
    // Already at the last level number, so the increase has no effect, and the save that follows
    // must not store anything higher.
    GlobalGameData::LevelIncrease();
    EXPECT_EQ(GlobalGameData::Level(), GlobalGameData::MaxLevelNumber);
    GlobalGameData::SaveDataFinishScreen();
    EXPECT_EQ(PlayerPrefs::GetInt("bernlow_quarrow_level"), GlobalGameData::MaxLevelNumber);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), GlobalGameData::MaxBoosterHints);
    EXPECT_EQ(GlobalGameData::SaturatingIncrement(2147483647), 2147483647);
    // An ordinary step through the same function, -1 to 0, shows that only the largest value is
    // held back.
    EXPECT_EQ(GlobalGameData::SaturatingIncrement(-1), 0);
    EXPECT_GE(GlobalGameData::CurrentLevelLoop(), 1);
}

TEST_F(GlobalGameDataTest, StoredHintsOutsideTheirRangeAreClampedWithAWarning) {
    struct Case {
        int stored, read;
        int warnings;
    };
    // The valid range is 0 to 9999. Both limits pass without a warning, and the first value beyond
    // either is moved to the nearest limit: 10000 reads as 9999 and -5 as 0.
    for (const Case c : {Case{-5, 0, 1}, Case{0, 0, 0}, Case{9999, 9999, 0}, Case{10000, 9999, 1}}) {
        SCOPED_TRACE(c.stored);
        WriteConfig(kBaseConfig);
        // A usable stored level is needed here, because stored hints are read only together with
        // one; otherwise the configured 3 would appear in every row.
        PlayerPrefs::SetInt("bernlow_quarrow_level", 4);
        PlayerPrefs::SetInt("brenlow_quarrow_booster_hint_new", c.stored);
        mLines.clear();
        Restart();
        InitState();
        EXPECT_EQ(GlobalGameData::BoosterHintCount(), c.read);
        EXPECT_EQ(CountLines("the stored hint count"), c.warnings);
    }
}

TEST_F(GlobalGameDataTest, AStoredLevelOfAnotherTypeIsOneWarning) {
    WriteConfig(kBaseConfig);
    // The key exists but holds a string, so it counts as an unreadable save and not as a missing
    // one: the level is 1 and the 5 stored hints give way to the configured 3.
    PlayerPrefs::SetString("bernlow_quarrow_level", "twelve");
    PlayerPrefs::SetInt("brenlow_quarrow_booster_hint_new", 5);
    InitState();
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_EQ(CountLines("the stored level is a string, not a number"), 1);
    EXPECT_EQ(GlobalGameData::CurrentGameState, GameStates::Other);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), 3) << "the saved hints belong to the unreadable save";
}

TEST_F(GlobalGameDataTest, ABlockThatCannotBeLoadedIsReportedOnce) {
    WriteConfig(kBaseConfig);
    std::filesystem::remove(mRoot / "assets/platforms/android/diffs/LevelSettings_51_100.json");
    InitState();
    EXPECT_FALSE(GlobalGameData::ConfigError().empty());
    // Fifty lookups fall into the missing block and give an empty name, yet the log holds one
    // line, so the failed load must be remembered and not tried again.
    for (int level = 51; level <= 100; ++level) EXPECT_EQ(GlobalGameData::GetSceneNameByLevel(level), "");
    EXPECT_EQ(CountLines("[LevelSettings] platforms/android/diffs/LevelSettings_51_100: the catalogue block is missing"), 1);
    // Another package is read afresh.
    brenlow::game::LevelSettings::ClearCaches();
    WriteCatalogue(100, 3);
    EXPECT_EQ(GlobalGameData::GetSceneNameByLevel(60), "s60");
}

}  // namespace
