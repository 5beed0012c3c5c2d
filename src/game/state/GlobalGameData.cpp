/*
 * Keeps the game-wide state in memory and mirrors its lasting part in PlayerPrefs: switches,
 * level, hints, install date and cohort assignment. The configuration loads on first use, and the
 * getters read through it. Init must run before the stored level, hints and cohort can be read:
 * its routine checks the install session, settles the date and the cohort, sets the starting
 * hints, builds the scene map and then lays the saved game over these values. Setters change the
 * shared State first and then raise an event, so listeners see the new value. Level and hint
 * changes stay in memory until a save method writes them.
 */
#include "game/state/GlobalGameData.h"

#include <algorithm>
#include <limits>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/modules/EngineModules.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/Routine.h"
#include "engine/time/Clock.h"
#include "game/state/LevelSettings.h"
#include "game/state/Routiner.h"
#include "sdk/locale/PlatformBridge.h"

namespace brenlow::game {

using engine::PlayerPrefs;
using G = GameConfig::ParamGroupTypes;

namespace {

// PlayerPrefs keys. Their exact spelling is part of the saved data: after a change, existing
// installs would read the default instead of their stored value.
constexpr const char* kSoundsOn = "brenlow_sounds_on";
constexpr const char* kMusicOn = "brenlow_music_on";
constexpr const char* kVibroOn = "brenlow_vibro_on";
constexpr const char* kLeftHanded = "brenlow_left_handed";
constexpr const char* kDarkTheme = "brenlow_dark_theme";
constexpr const char* kSessionsCounter = "brenlow_sessions_counter";
constexpr const char* kPlayedLevelsCount = "savedata_played_levels_count";
constexpr const char* kColdLaunchDate = "savedata_cold_launch_date";
// Doubles as the install mark: while this key is absent it reads as "0.0", and IsInstallSession
// takes that for a first session.
constexpr const char* kAppVer = "brenlow_quarrow_app_ver";
constexpr const char* kConfigVer = "brenlow_quarrow_ver";
constexpr const char* kLevel = "bernlow_quarrow_level";
constexpr const char* kGameState = "bernlow_quarrow_game_state";
constexpr const char* kHints = "brenlow_quarrow_booster_hint_new";
// The assignment is spread over three keys: the cohort number, the number of the one selected
// group, and the list of open groups joined by semicolons. An absent cohort number means the
// player is in cohort A.
constexpr const char* kCohortType = "brenlow_quarrow_cohortmain_type";
constexpr const char* kCohortGroup = "brenlow_quarrow_cohortmain_selectedgroup";
constexpr const char* kCohortGroups = "brenlow_vellit2_cohortmain_availablegroups";

// Everything that ResetState puts back.
struct State {
    // Holds the current time until InitRoutine replaces it with the stored install date.
    engine::DateTime s_ColdLaunchDate = engine::DateTime::UtcNow();
    bool inited = false;
    // Switch caches: -1 means not read from PlayerPrefs yet, 0 is off and 1 is on.
    int musicEnabled = -1, soundsEnabled = -1, vibroEnabled = -1, leftHanded = -1, darkTheme = -1;
    int s_instalSession = -1;
    std::unordered_map<std::string, int> sSceneName_Level_Dict;
    bool firstUseDone = false;
    int DLC_ScenesBeginLoadAtLevel = 0, DLC_ScenesToCache = 0;
    // -1 means no count has been set yet; InitRoutine gives starting hints only in that case, and
    // SaveBoosterHintCount writes nothing.
    int boosterHintCount = -1;
    // Settings of the current level; empty until SetLevel changes the level or InitRoutine loads
    // them.
    std::shared_ptr<const LevelDiff> levelDifficulty;
    int level = 1;
    bool cfgLoaded = false;
    std::optional<GameConfig> _cfg;
    std::string configError;
    int mCurCohortType = static_cast<int>(CohortTypes::A);
    // Each open group with the cohort this player has in it; all but the selected group carry
    // cohort A. The string below is the same list as text, so the two are always rebuilt together.
    std::vector<std::pair<G, int>> mAvailableCohortGroups;
    std::string mAvailableCohortGroupsStr;
};

// The state is built on the first call, so code that runs during static initialisation can use it
// too. ResetState assigns over this same object, so references to it stay valid.
State& S() {
    static State s;
    return s;
}

int Draw(int low, int high) { return engine::Random::Range(low, high); }

// Sorts by number and not as text, so groups 15, 5 and 1 give "1;5;15". checkAvailableCohortGroups
// reads this form back.
std::string JoinGroups(const std::vector<G>& groups) {
    std::vector<int> numbers;
    for (G g : groups) numbers.push_back(static_cast<int>(g));
    std::sort(numbers.begin(), numbers.end());
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ";" : "") + std::to_string(numbers[i]);
    return text;
}

std::string EntryName(G group, int cohort) { return GameConfig::GroupName(group) + ":" + GlobalGameData::CohortName(cohort); }

}  // namespace

// Set by getSavedData when the saved game was stored in the middle of a level.
bool GlobalGameData::RestoreGameMode = false;
GameStates GlobalGameData::CurrentGameState = GameStates::Other;
int GlobalGameData::LevelsPerSessionFinished = 0;
engine::OwnedEvent<GlobalGameData> GlobalGameData::OnSettingsChangedEvent;
engine::OwnedEvent<GlobalGameData, int> GlobalGameData::OnBoosterHintCountChangedEvent;
engine::OwnedEvent<GlobalGameData, int> GlobalGameData::OnLevelChangedEvent;
engine::OwnedEvent<GlobalGameData, CohortGroupChangeTypes, const std::string&> GlobalGameData::OnCohortGroupChangedEvent;

// --- configuration ---

const GameConfig* GlobalGameData::cfg() {
    State& s = S();
    if (!s.cfgLoaded) {
        // Set before the load, so a failed load is neither repeated nor logged again on later
        // calls.
        s.cfgLoaded = true;
        s._cfg = GameConfig::LoadCnfg();
        if (!s._cfg) {
            s.configError = std::string(GameConfig::ResourcePath) + ": the configuration is missing, empty or malformed";
        } else {
            // A document that parses but breaks a rule stays in _cfg and is still handed out; only
            // the error text marks it as unusable. Code that needs a usable configuration must
            // therefore ask ConfigError and not test the pointer.
            s.configError = s._cfg->Validate();
        }
        if (!s.configError.empty()) engine::Log::Error("[GlobalGameData] " + s.configError);
    }
    // Points into the State object, so it must not be kept across ResetState.
    return s._cfg ? &*s._cfg : nullptr;
}

const GameConfig& GlobalGameData::Cfg() {
    // Without a usable document every value reads its default, so nothing divides by zero or crashes;
    // the start-up refuses to enter the level loop (ConfigError).
    static const GameConfig defaults;
    const GameConfig* config = cfg();
    return config ? *config : defaults;
}

// Loads the configuration if needed, so the answer is meaningful even as the very first call.
// InitRoutine may later put a catalogue error here, so an empty text before Init is not final.
const std::string& GlobalGameData::ConfigError() {
    cfg();
    return S().configError;
}

// Copies the two download settings once; both getters call this first, so they work before Init as
// well.
void GlobalGameData::EnsureFirstUse() {
    State& s = S();
    if (s.firstUseDone) return;
    s.firstUseDone = true;
    s.DLC_ScenesBeginLoadAtLevel = Cfg().DLC_ScenesBeginLoadAtLevel;
    s.DLC_ScenesToCache = Cfg().DLC_ScenesToCache;
}

int GlobalGameData::DLC_ScenesBeginLoadAtLevel() {
    EnsureFirstUse();
    return S().DLC_ScenesBeginLoadAtLevel;
}
int GlobalGameData::DLC_ScenesToCache() {
    EnsureFirstUse();
    return S().DLC_ScenesToCache;
}
int GlobalGameData::ADStartShowOnLevel_PauseResumeRestart() {
    return Cfg().InterstitialsLevelStart.GetADStartShowOnLevel_PauseResumeRestart();
}
int GlobalGameData::ADStartShowOnLevel_GameNextLevel() {
    return Cfg().InterstitialsLevelStart.GetADStartShowOnLevel_GameNextLevel();
}
int GlobalGameData::ADStartShowOnLevel_GameRestart() {
    return Cfg().InterstitialsLevelStart.GetADStartShowOnLevel_GameRestart();
}
int GlobalGameData::ADStartShowOnLevel_StartLevelStart() {
    return Cfg().InterstitialsLevelStart.GetADStartShowOnLevel_StartLevelStart();
}
int GlobalGameData::AdsShowInterval_Interstitial() { return Cfg().GetAdShowIntervalInterstitial(); }
int GlobalGameData::AdShowIntervalInterstitialByRewarded() { return Cfg().GetAdShowIntervalInterstitialByRewarded(); }
// The first banner level is inclusive: with a value of 5, level 4 gives false and level 5 gives
// true. Levels start at 1, so the default of 0 allows banners from the beginning.
bool GlobalGameData::CanShowBanner() { return Level() >= Cfg().GetBannerAdsShowAtLevel(); }
int GlobalGameData::RatePopupShowLevel() { return Cfg().GetRatePopupShowLevel(); }
int GlobalGameData::RatePopupShowInFirstSession() { return Cfg().GetRatePopupShowInFirstSession(); }
bool GlobalGameData::GDPRPopupShowOnFinishLevel1() { return Cfg().GetGDPRPopupShowOnFinishLevel1(); }
bool GlobalGameData::BannerAdNotActiveInFirsSession() { return Cfg().GetBannerAdNotActiveInFirsSession(); }
bool GlobalGameData::FreeHintEveryDay() { return Cfg().GetFreeHintEveryDay(); }
bool GlobalGameData::LevelsConfigCohortEnabled() { return Cfg().GetLevelsConfig(); }
bool GlobalGameData::SoundsAndMusicActive() { return Cfg().SoundsAndMusicActive == 1; }
bool GlobalGameData::Ads_AdaptiveBannerActive() { return Cfg().Ads_AdaptiveBannerActive == 1; }
bool GlobalGameData::DLC_Active() { return Cfg().DLC_Active == 1; }
int GlobalGameData::DLC_ScenesToCacheAfterDLCLevel() { return Cfg().DLC_ScenesToCacheAfterDLCLevel; }
const GameConfig::LockGameIfNoInternetFeatureClass& GlobalGameData::LockGameIfNoInternetFeature() {
    return Cfg().LockGameIfNoInternetFeature;
}
// The number is cast without a range check here, so a caller that switches on the result needs a
// default branch.
RateGameScreenLogicTypes GlobalGameData::RateUsPopupLogicType() {
    return static_cast<RateGameScreenLogicTypes>(Cfg().RateUsPopupLogic);
}
int GlobalGameData::VibroSuccessMSec() { return Cfg().VibroSuccessMSec; }
int GlobalGameData::MaxLoopLevel() { return Cfg().MaxLoopLevel; }
const std::string& GlobalGameData::AvailableCohortGroupString() { return S().mAvailableCohortGroupsStr; }
int GlobalGameData::CurrentCohortType() { return S().mCurCohortType; }
const std::vector<std::pair<G, int>>& GlobalGameData::AvailableCohortGroups() { return S().mAvailableCohortGroups; }

// --- settings ---

namespace {
// Reads PlayerPrefs only while the cache is -1. The default applies when the key is absent, and
// any stored number other than 1 counts as off.
bool ReadSwitch(int& cache, const char* key, int def) {
    if (cache == -1) cache = PlayerPrefs::GetInt(key, def);
    return cache == 1;
}
// Updates the cache together with the stored value, since ReadSwitch would otherwise keep
// returning the old one. Saving at once keeps the choice even if the process ends soon after.
void WriteSwitch(int& cache, const char* key, bool value) {
    cache = value ? 1 : 0;
    PlayerPrefs::SetInt(key, cache);
    PlayerPrefs::Save();
}
}  // namespace

// Music and sounds are off until the player turns them on, while vibration starts switched on.
bool GlobalGameData::MusicEnabled() { return ReadSwitch(S().musicEnabled, kMusicOn, 0); }
void GlobalGameData::SetMusicEnabled(bool value) {
    WriteSwitch(S().musicEnabled, kMusicOn, value);
    OnSettingsChangedEvent.Invoke();
}
bool GlobalGameData::SoundsEnabled() { return ReadSwitch(S().soundsEnabled, kSoundsOn, 0); }
void GlobalGameData::SetSoundsEnabled(bool value) {
    WriteSwitch(S().soundsEnabled, kSoundsOn, value);
    OnSettingsChangedEvent.Invoke();
}
bool GlobalGameData::VibroEnabled() { return ReadSwitch(S().vibroEnabled, kVibroOn, 1); }
void GlobalGameData::SetVibroEnabled(bool value) {
    WriteSwitch(S().vibroEnabled, kVibroOn, value);
    OnSettingsChangedEvent.Invoke();
}
bool GlobalGameData::LeftHanded() { return ReadSwitch(S().leftHanded, kLeftHanded, 0); }
void GlobalGameData::SetLeftHanded(bool value) {
    WriteSwitch(S().leftHanded, kLeftHanded, value);
    OnSettingsChangedEvent.Invoke();
}
bool GlobalGameData::DarkTheme() {
    State& s = S();
    // Both conditions matter: the cache test limits the platform call to one per process, and the
    // key test lets the player's own choice win over the platform.
    if (s.darkTheme == -1 && !PlayerPrefs::HasKey(kDarkTheme)) {
        // Not chosen yet: the platform's preference, asked once.
        const sdk::BridgeResult<bool> system = sdk::PlatformBridge::Current().PrefersDarkTheme();
        // A failed answer counts as the light theme. The result goes only into the cache and not
        // into PlayerPrefs, so until the player chooses, the next process asks the platform again.
        s.darkTheme = system.IsOk() && *system.Value ? 1 : 0;
    }
    // After the branch above the cache is 0 or 1 and is returned directly; PlayerPrefs is read
    // only when a choice was stored and not yet cached.
    return ReadSwitch(s.darkTheme, kDarkTheme, 0);
}
void GlobalGameData::SetDarkTheme(bool value) {
    WriteSwitch(S().darkTheme, kDarkTheme, value);
    OnSettingsChangedEvent.Invoke();
}

// --- counters and dates ---

int GlobalGameData::SessionsCount() { return PlayerPrefs::GetInt(kSessionsCounter, 0); }
int GlobalGameData::PlayedLevelsCount() { return PlayerPrefs::GetInt(kPlayedLevelsCount, 0); }
void GlobalGameData::IncrementPlayedLevelsCount() {
    PlayerPrefs::SetInt(kPlayedLevelsCount, SaturatingIncrement(PlayedLevelsCount()));
    PlayerPrefs::Save();
}
// Stops at the largest int, because adding 1 there would be signed overflow, which is undefined
// behaviour.
int GlobalGameData::SaturatingIncrement(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }
bool GlobalGameData::IsInstallSession() {
    State& s = S();
    // The answer is cached because InitRoutine later writes the app version under this key; a
    // first look after that would no longer recognise a first session.
    if (s.s_instalSession == -1) s.s_instalSession = PlayerPrefs::GetString(kAppVer, "0.0") == "0.0" ? 1 : 0;
    return s.s_instalSession == 1;
}
std::int64_t GlobalGameData::GetInstallDate() { return S().s_ColdLaunchDate.Ticks(); }
bool GlobalGameData::Inited() { return S().inited; }

// --- level ---

int GlobalGameData::Level() { return S().level; }
// Clamps to 1..MaxLevelNumber, so 0 or a negative number becomes level 1. It changes memory only;
// SaveDataFinishScreen writes the level.
void GlobalGameData::SetLevel(int value) {
    State& s = S();
    const int next = value < 1 ? 1 : (value > MaxLevelNumber ? MaxLevelNumber : value);
    // Setting the current level again loads no settings and raises no event. This is why
    // InitRoutine loads the settings itself when play starts at level 1.
    if (next == s.level) return;
    s.level = next;
    // Level and settings are both updated before the event, so a listener can read a matching
    // pair.
    s.levelDifficulty = LevelSettings::GetLevel(s.level);
    OnLevelChangedEvent.Invoke(s.level);
}
void GlobalGameData::LevelIncrease() { SetLevel(Level() < MaxLevelNumber ? Level() + 1 : MaxLevelNumber); }
std::shared_ptr<const LevelDiff> GlobalGameData::LevelDifficulty() { return S().levelDifficulty; }
// Counts passes through the catalogue, starting at 1. With 100 distinct levels, level 100 gives 99
// / 100 + 1 = 1 and level 101 gives 100 / 100 + 1 = 2.
int GlobalGameData::CurrentLevelLoop() {
    const int m = MaxLoopLevel();
    if (m < 1) return 1;  // an unusable configuration; reported by ConfigError
    return (Level() - 1) / m + 1;
}
void GlobalGameData::InitSceneName_Level_Dict() {
    State& s = S();
    const int m = MaxLoopLevel();
    // Covers only the distinct levels of one pass. If two levels share a scene name, the later and
    // higher level replaces the earlier one.
    for (int lvl = 1; lvl <= m; ++lvl) s.sSceneName_Level_Dict[GetSceneNameByLevel(lvl)] = lvl;
}
std::string GlobalGameData::GetSceneNameByLevel(int lvl) { return LevelSettings::GetSceneNameByLevel(lvl); }
// Returns 0 for an unknown name, which cannot be mistaken for a level because the map starts at 1.
// Before InitRoutine has filled the map, every name is unknown.
int GlobalGameData::GetLevelBySceneName(const std::string& sceneName) {
    const auto& map = S().sSceneName_Level_Dict;
    const auto it = map.find(sceneName);
    return it == map.end() ? 0 : it->second;
}
const std::unordered_map<std::string, int>& GlobalGameData::SceneNameLevelDict() { return S().sSceneName_Level_Dict; }

// --- hints ---

int GlobalGameData::BoosterHintCount() { return S().boosterHintCount; }
// Raises the event only on a real change and does not save; the count is kept by
// SaveBoosterHintCount or SaveDataFinishScreen.
void GlobalGameData::SetBoosterHintCount(int value) {
    State& s = S();
    if (value == s.boosterHintCount) return;
    s.boosterHintCount = value;
    OnBoosterHintCountChangedEvent.Invoke(value);
}
// Does nothing at 0, nor at the unset value -1, so the count cannot be pushed below zero here.
void GlobalGameData::DecreaseBoosterHint() {
    if (BoosterHintCount() > 0) SetBoosterHintCount(BoosterHintCount() - 1);
}
void GlobalGameData::IncreaseBoosterHint() { SetBoosterHintCount(SaturatingIncrement(BoosterHintCount())); }
void GlobalGameData::SaveBoosterHintCount() {
    if (BoosterHintCount() < 0) return;  // not read yet: nothing to keep
    PlayerPrefs::SetInt(kHints, BoosterHintCount());
    PlayerPrefs::Save();
}

// --- life cycle ---

void GlobalGameData::Init(std::function<void()> completeCallback) {
    EnsureFirstUse();
    Routiner::StartRoutine(InitRoutine(std::move(completeCallback)));
}

// The callback is taken by value so that it lives in the coroutine's own frame and does not depend
// on the caller's variable. The body never waits, so once it runs it goes through to the callback
// in one step.
engine::Routine GlobalGameData::InitRoutine(std::function<void()> completeCallback) {
    State& s = S();
    // Called only to fill the cache: the app version written further down would hide the first
    // session from any later check.
    GlobalGameData::IsInstallSession();
    engine::Log::Info("[GlobalGameData::Init] cfg loaded ver:" + std::to_string(GlobalGameData::cfg() ? GlobalGameData::cfg()->ConfigVersion : 0));
    const int configVersion = GlobalGameData::cfg() ? GlobalGameData::cfg()->ConfigVersion : 0;
    // A refused configuration changes nothing that is stored: no cohort drawn with defaults, no
    // version written, no install date begun. The start refuses the level loop and says why.
    const bool usable = GlobalGameData::ConfigError().empty();

    const std::string nowText = std::to_string(engine::Clock::UtcNowTicks());
    // Written only when absent, so the date marks the first start with a usable configuration and
    // survives updates.
    if (usable && !PlayerPrefs::HasKey(kColdLaunchDate)) {
        PlayerPrefs::SetString(kColdLaunchDate, nowText);
        PlayerPrefs::Save();
    }
    if (auto stored = engine::DateTime::ParseTicks(PlayerPrefs::GetString(kColdLaunchDate, ""))) {
        s.s_ColdLaunchDate = *stored;
    } else if (usable) {
        // Only outside tampering writes such a value; the install date restarts now rather than
        // leaving the connectivity lock to read garbage.
        engine::Log::Warning("[GlobalGameData::Init] stored cold launch date is not a decimal tick count; replaced by now");
        PlayerPrefs::SetString(kColdLaunchDate, nowText);
        PlayerPrefs::Save();
        s.s_ColdLaunchDate = engine::DateTime::UtcNow();
    }

    if (usable) {
        // Must be worked out before the two versions are written below. Either difference is
        // enough: a stored configuration version of 3 against a document with 4 redraws the cohort
        // even if the app version is the same. A fresh install has neither key and normally counts
        // as changed.
        const bool versionChanged = PlayerPrefs::GetString(kAppVer, "0.0") != engine::Application::Version() ||
                                    PlayerPrefs::GetInt(kConfigVer, 0) != configVersion;
        GlobalGameData::initCohort(versionChanged);
        PlayerPrefs::SetString(kAppVer, engine::Application::Version());
        PlayerPrefs::SetInt(kConfigVer, configVersion);
        PlayerPrefs::Save();
    } else {
        GlobalGameData::initCohort(false);  // reads the stored assignment, writes nothing
    }

    const GameConfig* config = GlobalGameData::cfg();
    // Runs after initCohort because the hint count depends on the selected group and cohort, and
    // before getSavedData so that a stored count replaces this starting value.
    if (GlobalGameData::Level() == 1 && GlobalGameData::BoosterHintCount() == -1)
        GlobalGameData::SetBoosterHintCount(config ? config->ParamsOnStart.GethintCount() : 0);

    // An unusable configuration has been reported once; the catalogue is not walked with it.
    if (usable) {
        GlobalGameData::InitSceneName_Level_Dict();
        std::string catalogueError = LevelSettings::ValidateCatalogue(GlobalGameData::MaxLoopLevel());
        if (!catalogueError.empty()) {
            engine::Log::Error("[GlobalGameData] " + catalogueError);
            // From here on ConfigError reports the catalogue fault too, and the test below then
            // skips loading the level settings.
            s.configError = std::move(catalogueError);
        }
    }
    getSavedData();
    // Needed for level 1, where SetLevel returns early and leaves the settings empty. For other
    // levels it repeats the lookup SetLevel has already made.
    if (s.configError.empty()) s.levelDifficulty = LevelSettings::GetLevel(GlobalGameData::Level());
    // Set before the callback, so code started by the callback already finds Inited true. It is
    // also set after a configuration error; callers must check ConfigError separately.
    s.inited = true;
    if (completeCallback) completeCallback();
    co_return;
}

// Lays the saved level, game state and hints over the starting values. The early returns for an
// unusable level leave the hint count from InitRoutine in place.
void GlobalGameData::getSavedData() {
    if (!PlayerPrefs::HasKey(kLevel)) {
        // A hint earned before the first solved level (the daily one, a video's) was saved on its own.
        if (PlayerPrefs::HasKey(kHints)) readStoredHints();
        return;
    }
    CurrentGameState = static_cast<GameStates>(PlayerPrefs::GetInt(kGameState, 0));
    int stored = PlayerPrefs::GetInt(kLevel, 0);
    // The type is checked separately because the number alone cannot tell a wrongly typed entry
    // from a real 0. An empty type also differs from Int and takes this branch.
    if (const auto type = PlayerPrefs::TypeOf(kLevel); type != engine::PrefType::Int) {
        // Only outside tampering writes that; it reads as no level, so play resumes at level 1.
        engine::Log::Warning(std::string("[GlobalGameData::getSavedData] the stored level is a ") +
                             engine::PrefTypeName(type.value_or(engine::PrefType::String)) +
                             ", not a number; play resumes at level 1");
        CurrentGameState = GameStates::Other;
        return;
    }
    if (stored > MaxLevelNumber) {
        engine::Log::Warning("[GlobalGameData::getSavedData] the stored level " + std::to_string(stored) +
                             " lies past the last level number; play resumes at level " + std::to_string(MaxLevelNumber));
        stored = MaxLevelNumber;
    }
    // Stored values below 2, including 0 and negative ones, all lead to level 1; the next test
    // then separates a real 1 from an invalid number.
    SetLevel(stored >= 2 ? stored : 1);
    if (stored <= 0) {
        engine::Log::Info("[GlobalGameData::getSavedData] saved level:" + std::to_string(stored) + "!!!");
        CurrentGameState = GameStates::Other;
        return;
    }
    // The interrupted level is not running yet after a restart, so the fact moves into
    // RestoreGameMode and the state itself goes back to Other.
    if (CurrentGameState == GameStates::InGame) {
        RestoreGameMode = true;
        CurrentGameState = GameStates::Other;
    }
    readStoredHints();
}

void GlobalGameData::readStoredHints() {
    int hints = PlayerPrefs::GetInt(kHints, 0);
    // Brings a stored count into 0..MaxBoosterHints, so -5 becomes 0. The stored value itself is
    // corrected only by the next save.
    if (hints < 0 || hints > MaxBoosterHints) {
        const int clamped = hints < 0 ? 0 : MaxBoosterHints;
        engine::Log::Warning("[GlobalGameData::getSavedData] the stored hint count " + std::to_string(hints) +
                             " lies outside 0.." + std::to_string(MaxBoosterHints) + "; " + std::to_string(clamped) +
                             " is used");
        hints = clamped;
    }
    SetBoosterHintCount(hints);
}

// Stores the level after the one just finished, while Level() in memory stays the same. After
// finishing level 7, a restart resumes at 8. At MaxLevelNumber the number no longer grows.
void GlobalGameData::SaveDataFinishScreen() {
    PlayerPrefs::SetInt(kGameState, static_cast<int>(CurrentGameState));
    PlayerPrefs::SetInt(kLevel, Level() < MaxLevelNumber ? Level() + 1 : MaxLevelNumber);
    PlayerPrefs::SetInt(kHints, BoosterHintCount());
    PlayerPrefs::Save();
}

// Also drops the stored details of a game in progress, which belong to the old level, and the
// stored hints. The hint count in memory is not touched.
void GlobalGameData::DebugSetNewLevel(int newlevel) {
    SetLevel(newlevel);
    PlayerPrefs::SetInt(kGameState, static_cast<int>(GameStates::Other));
    PlayerPrefs::SetInt(kLevel, newlevel);
    for (const char* key : {"brenlow_quarrow_stars", "brenlow_quarrow_timer", "brenlow_quarrow_curgame_scenename",
                            "brenlow_quarrow_curgame_mode", "brenlow_quarrow_curgame_diff",
                            "brenlow_quarrow_curgame_layout", kHints})
        PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

// --- cohorts ---

std::string GlobalGameData::CohortName(int cohort) {
    switch (cohort) {
        case static_cast<int>(CohortTypes::B): return "B";
        case static_cast<int>(CohortTypes::C): return "C";
        case static_cast<int>(CohortTypes::A): return "A";
        default: return std::to_string(cohort);
    }
}

// Rebuilds the list and its text from the three stored keys and writes nothing, so it can be
// called before and after a redraw.
void GlobalGameData::checkAvailableCohortGroups() {
    State& s = S();
    s.mAvailableCohortGroups.clear();
    s.mAvailableCohortGroupsStr.clear();
    const std::string text = PlayerPrefs::GetString(kCohortGroups, "");
    const int selected = PlayerPrefs::GetInt(kCohortGroup, -1);
    if (text.empty()) return;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no further semicolon, find returns npos, and min turns that into the end of the
        // text. For "1;5" the pieces are 0..1 and 2..3; then start becomes 4, past the size of 3,
        // and the loop ends.
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string piece = text.substr(start, end - start);
        const auto number = engine::DateTime::ParseTickCount(piece);
        if (number && *number >= 0 && *number <= 255) {
            const G group = static_cast<G>(*number);
            const bool present = std::any_of(s.mAvailableCohortGroups.begin(), s.mAvailableCohortGroups.end(),
                                             [group](const auto& e) { return e.first == group; });
            // Duplicates are dropped, and every group starts in cohort A; only the selected one is
            // changed below.
            if (!present) s.mAvailableCohortGroups.emplace_back(group, static_cast<int>(CohortTypes::A));
        } else {
            engine::Log::Warning("[COHORT] stored group \"" + piece + "\" is not a group number; skipped");
        }
        start = end + 1;
    }
    if (s.mAvailableCohortGroups.empty()) return;
    const int cohort = PlayerPrefs::GetInt(kCohortType, -1);
    // No stored cohort means the player was not drawn into the test, so all groups stay at A.
    // Otherwise the selected group gets the cohort, and is appended if the list lacks it.
    if (cohort >= 0) {
        const G group = static_cast<G>(selected);
        auto it = std::find_if(s.mAvailableCohortGroups.begin(), s.mAvailableCohortGroups.end(),
                               [group](const auto& e) { return e.first == group; });
        if (it != s.mAvailableCohortGroups.end()) it->second = cohort;
        else s.mAvailableCohortGroups.emplace_back(group, cohort);
    }
    for (std::size_t i = 0; i < s.mAvailableCohortGroups.size(); ++i) {
        const auto& [group, cohortValue] = s.mAvailableCohortGroups[i];
        // Entries are joined by slashes, each as group name, colon and cohort, in the form
        // "Timer_group:B/LevelsConfig_group:A".
        if (i) s.mAvailableCohortGroupsStr += "/";
        s.mAvailableCohortGroupsStr += EntryName(group, cohortValue);
    }
}

void GlobalGameData::initCohort(bool versionChanged) {
    State& s = S();
    // Reads the old assignment before its keys are deleted, so that the Removed events below can
    // still name the old groups.
    checkAvailableCohortGroups();
    if (versionChanged) {
        PlayerPrefs::DeleteKey(kCohortType);
        PlayerPrefs::DeleteKey(kCohortGroups);
        // Without a new draw this leaves group 0 and no cohort number, which means base values for
        // the player.
        PlayerPrefs::SetInt(kCohortGroup, 0);
        PlayerPrefs::Save();
        for (const auto& [group, cohort] : s.mAvailableCohortGroups) {
            const std::string name = EntryName(group, cohort);
            OnCohortGroupChangedEvent.Invoke(CohortGroupChangeTypes::Removed, name);
            engine::Log::Info("[COHORT] Main removed; last name:" + name);
        }
        s.mAvailableCohortGroups.clear();
        s.mAvailableCohortGroupsStr.clear();

        const GameConfig& config = Cfg();
        const int d = Draw(1, 100);
        const int p = config.CohortAllTypes_UsersPercentage;
        // The draw starts at 1, so a share of 0 lets nobody in. With a share of 30, a draw of 30
        // joins the test and a draw of 31 does not.
        if (p >= d) {
            // A count below 1 is a configuration fault (reported); the player then reads base values.
            const int count = std::max(1, config.CohortMainParamsCount);
            PlayerPrefs::SetInt(kCohortType, Draw(0, count - 1));
            const std::vector<G> open = config.GetAvailableParamGroups();
            // The group list holds at least one entry, the no-test group if nothing is open, so
            // the index always has something to pick.
            PlayerPrefs::SetInt(kCohortGroup, static_cast<int>(open[Draw(0, static_cast<int>(open.size()) - 1)]));
            PlayerPrefs::SetString(kCohortGroups, JoinGroups(open));
            PlayerPrefs::Save();
        } else if (p >= 1) {
            // A player outside the test still gets the list of open groups but no cohort number,
            // so each group is reported with cohort A. With a share of 0 nothing is stored and no
            // Added event follows.
            PlayerPrefs::SetString(kCohortGroups, JoinGroups(config.GetAvailableParamGroups()));
            PlayerPrefs::Save();
        }
        // Reads back what was just stored, so the Added events and the list in memory come from
        // the same data the next start will use.
        checkAvailableCohortGroups();
        for (const auto& [group, cohort] : s.mAvailableCohortGroups) {
            const std::string name = EntryName(group, cohort);
            OnCohortGroupChangedEvent.Invoke(CohortGroupChangeTypes::Added, name);
            engine::Log::Info("[COHORT] Main Added; new name:" + name);
        }
    }
    // Runs with or without a redraw, because the selected group lives in a static of GameConfig
    // that starts empty in each process. Until this point the cohort-aware getters return base
    // values.
    s.mCurCohortType = PlayerPrefs::GetInt(kCohortType, static_cast<int>(CohortTypes::A));
    GameConfig::SetParamsGroupForCohort(static_cast<G>(PlayerPrefs::GetInt(kCohortGroup, 0)));
}

// Resets memory only: PlayerPrefs and the event subscriptions are left alone. The statics outside
// State must be listed here one by one, so a new one needs its own line.
void GlobalGameData::ResetState() {
    S() = State{};
    RestoreGameMode = false;
    CurrentGameState = GameStates::Other;
    LevelsPerSessionFinished = 0;
    GameConfig::selectedGroupForCohort = G::not_in_cohort_group;
    LevelSettings::ClearCaches();
}

// The engine's reset (tests, tools) puts the game state back as a fresh process has it.
[[maybe_unused]] const bool kResetAdded = engine::EngineModules::AddReset(&GlobalGameData::ResetState);

}  // namespace brenlow::game
