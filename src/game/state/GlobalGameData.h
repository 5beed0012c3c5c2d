#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/events/OwnedEvent.h"
#include "engine/routines/Routine.h"
#include "engine/time/DateTime.h"
#include "game/state/CohortGroupChangeTypes.h"
#include "game/state/CohortTypes.h"
#include "game/state/GameConfig.h"
#include "game/state/GameStates.h"
#include "game/state/LevelDiff.h"
#include "game/state/RateGameScreenLogicTypes.h"

namespace brenlow::game {

/// The process-wide game state and settings: level and its catalogue entry, hints, switches,
/// counters, install date, the configuration with the player's cohort. Every member is static; the
/// state persists in the preferences store and every write is saved at once.
class GlobalGameData {
public:
    GlobalGameData() = delete;

    // --- state fields read and written directly by the start-up and play flows ---
    /// The stored state said a level was in progress when the application last stopped.
    static bool RestoreGameMode;
    /// InGame while a level is being played.
    static GameStates CurrentGameState;
    /// Levels solved since the process started.
    static int LevelsPerSessionFinished;

    // --- events ---
    /// A sound, music, vibration, hand or theme switch was set (even to the same value).
    static engine::OwnedEvent<GlobalGameData> OnSettingsChangedEvent;
    /// The hint count changed; argument: the new count.
    static engine::OwnedEvent<GlobalGameData, int> OnBoosterHintCountChangedEvent;
    /// The level changed; argument: the new level.
    static engine::OwnedEvent<GlobalGameData, int> OnLevelChangedEvent;
    /// A cohort draw changed the player's groups: each entry given up ("Removed"), then each one
    /// drawn ("Added"); arguments: the change and the entry's name ("RatePopupShowLevel_group:B").
    /// The product-event pipeline reports these as ab_group_main.
    static engine::OwnedEvent<GlobalGameData, CohortGroupChangeTypes, const std::string&> OnCohortGroupChangedEvent;

    // --- settings ---
    /// Music switch.
    static bool MusicEnabled();
    /// Sets the music switch, saves and raises OnSettingsChangedEvent.
    static void SetMusicEnabled(bool value);
    /// Sound effects switch.
    static bool SoundsEnabled();
    /// Sets the sound switch, saves and raises OnSettingsChangedEvent.
    static void SetSoundsEnabled(bool value);
    /// Vibration switch.
    static bool VibroEnabled();
    /// Sets the vibration switch, saves and raises OnSettingsChangedEvent.
    static void SetVibroEnabled(bool value);
    /// Left-handed switch: the top panel is mirrored (the hint button on the left). Off until set.
    static bool LeftHanded();
    /// Sets the left-handed switch, saves and raises OnSettingsChangedEvent.
    static void SetLeftHanded(bool value);
    /// Dark theme switch. Until the player sets it, it follows the platform's preference when the
    /// platform reports one (read once per process), and is off otherwise.
    static bool DarkTheme();
    /// Sets the dark theme switch, saves and raises OnSettingsChangedEvent.
    static void SetDarkTheme(bool value);

    // --- counters and dates ---
    /// Sessions counted so far.
    static int SessionsCount();
    /// Levels started so far over the installation.
    static int PlayedLevelsCount();
    /// Raises the played-levels count by one and saves; the count stops at the largest int.
    static void IncrementPlayedLevelsCount();
    /// `count` + 1, or `count` when that would pass the largest int: stored counters saturate.
    static int SaturatingIncrement(int count);
    /// True in the first process after installation (answer fixed at the first read).
    static bool IsInstallSession();
    /// The install date as UTC ticks.
    static std::int64_t GetInstallDate();
    /// True once Init has completed.
    static bool Inited();

    // --- level ---
    /// The last level number: levels count up to it and stay there (a billion levels; far enough
    /// from the largest int that look-ahead arithmetic on a level never overflows).
    static constexpr int MaxLevelNumber = 1'000'000'000;
    /// The most hints a player can hold as stored; a stored count outside 0..this is clamped.
    static constexpr int MaxBoosterHints = 9'999;
    /// The current level, counted from 1 over all passes.
    static int Level();
    /// Sets the level (below 1: 1, above MaxLevelNumber: MaxLevelNumber); no effect when equal;
    /// raises OnLevelChangedEvent.
    static void SetLevel(int value);
    /// Level + 1.
    static void LevelIncrease();
    /// The catalogue entry of the current level (null until known or on a content error).
    static std::shared_ptr<const LevelDiff> LevelDifficulty();
    /// Distinct levels before numbering wraps.
    static int MaxLoopLevel();
    /// The current pass through the catalogue, from 1.
    static int CurrentLevelLoop();
    /// Fills the scene-name map for levels 1..MaxLoopLevel.
    static void InitSceneName_Level_Dict();
    /// The scene name this player sees for an absolute level number.
    static std::string GetSceneNameByLevel(int lvl);
    /// The catalogue level of a scene name, or 0 when it is not in the map.
    static int GetLevelBySceneName(const std::string& sceneName);
    /// The scene-name map (scene name → catalogue level).
    static const std::unordered_map<std::string, int>& SceneNameLevelDict();

    // --- hints ---
    /// Hints the player owns.
    static int BoosterHintCount();
    /// Sets the hint count (no bounds); no effect when equal; raises OnBoosterHintCountChangedEvent.
    static void SetBoosterHintCount(int value);
    /// One hint less, if any is left.
    static void DecreaseBoosterHint();
    /// One hint more.
    static void IncreaseBoosterHint();
    /// Stores the hint count now and saves the store (an earned hint must outlive the process before
    /// the next solved level saves it); the caller may have written keys of its own that go with it.
    static void SaveBoosterHintCount();

    // --- configuration ---
    /// The configuration, loaded on first access; null when it is missing or unusable.
    static const GameConfig* cfg();
    /// One line describing why the configuration or catalogue is unusable, or "" when it is usable.
    static const std::string& ConfigError();
    /// Copy of DLC_ScenesBeginLoadAtLevel taken at first use.
    static int DLC_ScenesBeginLoadAtLevel();
    /// Copy of DLC_ScenesToCache taken at first use.
    static int DLC_ScenesToCache();
    /// First level of the pause/resume/restart interstitial.
    static int ADStartShowOnLevel_PauseResumeRestart();
    /// First level of the next-level interstitial.
    static int ADStartShowOnLevel_GameNextLevel();
    /// First level of the restart interstitial.
    static int ADStartShowOnLevel_GameRestart();
    /// First level of the level-start interstitial.
    static int ADStartShowOnLevel_StartLevelStart();
    /// Interstitial pacing, seconds.
    static int AdsShowInterval_Interstitial();
    /// Interstitial pacing after a rewarded ad, seconds.
    static int AdShowIntervalInterstitialByRewarded();
    /// The current level may show a banner.
    static bool CanShowBanner();
    /// Level after whose solving the rate popup is offered.
    static int RatePopupShowLevel();
    /// Non-zero: the rate popup may show in the first session.
    static int RatePopupShowInFirstSession();
    /// The consent popup waits for the first solved level.
    static bool GDPRPopupShowOnFinishLevel1();
    /// No banner in the first session.
    static bool BannerAdNotActiveInFirsSession();
    /// The daily free hint is on.
    static bool FreeHintEveryDay();
    /// Catalogue entries use their cohort variants.
    static bool LevelsConfigCohortEnabled();
    /// Sound and music switches are usable.
    static bool SoundsAndMusicActive();
    /// Adaptive banners.
    static bool Ads_AdaptiveBannerActive();
    /// Later level scenes are downloaded.
    static bool DLC_Active();
    /// Scenes fetched ahead once downloading began.
    static int DLC_ScenesToCacheAfterDLCLevel();
    /// The connectivity lock section.
    static const GameConfig::LockGameIfNoInternetFeatureClass& LockGameIfNoInternetFeature();
    /// Rate popup behaviour.
    static RateGameScreenLogicTypes RateUsPopupLogicType();
    /// Vibration on a solved level, ms.
    static int VibroSuccessMSec();
    /// The available cohort groups as "group:cohort/..." ("" when the player takes no part).
    static const std::string& AvailableCohortGroupString();
    /// The player's cohort value (100 = A before the assignment).
    static int CurrentCohortType();
    /// The rebuilt group map, in order.
    static const std::vector<std::pair<GameConfig::ParamGroupTypes, int>>& AvailableCohortGroups();

    // --- life cycle ---
    /// Initialises the state on the detached routine runner; `completeCallback` follows when done.
    static void Init(std::function<void()> completeCallback);
    /// Stores the level to resume from (Level + 1), the game state and the hint count.
    static void SaveDataFinishScreen();
    /// Debug jump: sets and stores `newlevel` and forgets the saved hint count.
    static void DebugSetNewLevel(int newlevel);

    /// Cohort assignment; with `versionChanged` the player is drawn again.
    static void initCohort(bool versionChanged);
    /// Rebuilds the group map and its text from the stored keys.
    static void checkAvailableCohortGroups();
    /// A cohort's name for the group map text ("A", "B", "C" or the decimal number).
    static std::string CohortName(int cohort);

    /// Back to the state before first use: configuration unloaded, caches and cohort state cleared
    /// (tests, and a debug restart of the game flow). Event subscribers are kept.
    static void ResetState();

private:
    static void EnsureFirstUse();
    static void getSavedData();
    static void readStoredHints();
    // Runs the initialisation within one frame; a routine so that it lives on the detached runner.
    static engine::Routine InitRoutine(std::function<void()> completeCallback);
    static const GameConfig& Cfg();
};

}  // namespace brenlow::game
