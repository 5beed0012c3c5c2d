/*
 * Reads the game's configuration from a JSON resource, checks its values and chooses between base
 * and test values for the current player. Text flows from LoadCnfg through FromDocumentText to
 * CreateFromJSON, and unusable text ends as nullopt. For A/B tests, a group of parameters is open
 * when one of its B values is set, and a single selected group is shared by all GameConfig
 * objects. The getters combine that selection with the player's cohort on each call, so they
 * return base values until SetParamsGroupForCohort has picked a group.
 */
#include "game/state/GameConfig.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceText.h"
#include "engine/resources/Resources.h"
#include "game/state/CohortTypes.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::game {

// Static, so one selection serves all configurations and the nested parameter structs, which have
// no GameConfig object to ask. The initial value matches none of the groups the getters pass, so
// they start out returning base values.
GameConfig::ParamGroupTypes GameConfig::selectedGroupForCohort = GameConfig::ParamGroupTypes::not_in_cohort_group;

namespace {

using G = GameConfig::ParamGroupTypes;

}  // namespace

// A resource that fails to load leaves text empty and takes the same route as an empty file,
// ending in nullopt.
std::optional<GameConfig> GameConfig::LoadCnfg() {
    std::string text;
    if (auto loaded = engine::Resources::LoadText(ResourcePath)) text = std::move(*loaded);
    return FromDocumentText(text);
}

// Line feeds are removed first so that the document is logged as one line. The empty test comes
// after that, so a resource made only of line feeds also counts as empty and never reaches the
// parser.
std::optional<GameConfig> GameConfig::FromDocumentText(std::string_view resourceText) {
    const std::string text = engine::ResourceText::RemoveLineFeeds(resourceText);
    engine::Log::Info("got GameConfig.json:" + text);
    if (text.empty()) return std::nullopt;
    return CreateFromJSON(text);
}

// Returns nullopt when the text cannot be turned into a configuration, after logging the reason;
// callers must test the result before using it.
std::optional<GameConfig> GameConfig::CreateFromJSON(std::string_view text) {
    std::string why;
    auto config = engine::JsonRecord::TryFromJson<GameConfig>(text, &why);
    if (!config) {
        engine::Log::Error("[LevelsData::CreateFromJSON] Wrong json format!!!");
        // The reason quotes none of the text; it tells the content author where to look.
        engine::Log::Error("[GameConfig::CreateFromJSON] " + std::string(ResourcePath) + ": " + why);
    }
    return config;
}

// Lists the groups that have something to test. The variants use -1 for "not set", so 0 counts as
// a real value: TutorEnabled_B = 0 opens its group. The decision rests on the B values alone, and
// in a group with several parameters one set B value is enough.
std::vector<GameConfig::ParamGroupTypes> GameConfig::GetAvailableParamGroups() const {
    const StartParams& s = ParamsOnStart;
    const ADStartShowOnLevelParams& a = InterstitialsLevelStart;
    const ModesTimes& m = ModesTime;
    // The order of this table is the order of the result. With RatePopupShowLevel_B = 5, Timer_B =
    // 60 and the other B values at -1, the result is RatePopupShowLevel_group followed by
    // Timer_group.
    const std::pair<G, bool> groups[] = {
        {G::ParamsOnStart_group, s.hintCount_B >= 0 || s.bombSecs_B >= 0 || s.missClickPenalty_B >= 0 ||
                                     s.rewardHint_bombMode_B >= 0 || s.rewardHint_standartMode_B >= 0 ||
                                     s.rewardTime_bombMode_B >= 0 || s.rewardTime_standartMode_B >= 0 ||
                                     s.tutorBombSecs_B >= 0},
        {G::ADStartShowOnLevelParams_group,
         a.ADStartShowOnLevel_GameNextLevel_B >= 0 || a.ADStartShowOnLevel_GameRestart_B >= 0 ||
             a.ADStartShowOnLevel_PauseResumeRestart_B >= 0 || a.ADStartShowOnLevel_StartLevelStart_B >= 0},
        {G::RatePopupShowLevel_group, RatePopupShowLevel_B >= 0},
        {G::RatePopupShowInFirstSession_group, RatePopupShowInFirstSession_B >= 0},
        {G::AdShowIntervalInterstitial_group, AdShowIntervalInterstitial_B >= 0},
        {G::BannerAdsShowAtLevel_group, BannerAdsShowAtLevel_B >= 0},
        {G::ModesTime_group, m.bomb_time_B >= 0 || m.silhouette_time_B >= 0 || m.standart_time_B >= 0},
        {G::TutorEnabled_group, TutorEnabled_B >= 0},
        {G::LevelsConfig_group, LevelsConfig_B >= 0},
        {G::Timer_group, Timer_B >= 0},
        {G::GDPRPopupShowOnFinishLevel1_group, GDPRPopupShowOnFinishLevel1_B >= 0},
        {G::AdShowIntervalInterstitialByRewarded_group, AdShowIntervalInterstitialByRewarded_B >= 0},
        {G::ATTContextScreenEnabled_group, ATTContextScreenEnabled_B >= 0},
        {G::BannerAdNotActiveInFirsSession_group, BannerAdNotActiveInFirsSession_B >= 0},
        {G::FreeHintEveryDay_group, FreeHintEveryDay_B >= 0},
        {G::TutorForBonusLevel2Active_group, TutorForBonusLevel2Active_B >= 0},
        {G::TutorForBonusLevels_Active_group, TutorForBonusLevels_Active_B >= 0},
    };
    std::vector<ParamGroupTypes> open;
    for (const auto& [group, isOpen] : groups)
        if (isOpen) open.push_back(group);
    // Keeps the result from being empty, so a caller can pick an element without a size check. The
    // placeholder group appears only when no real group is open.
    if (open.empty()) open.push_back(G::not_in_cohort_group);
    return open;
}

// Takes effect at the next getter call on any GameConfig. The group is not compared with
// GetAvailableParamGroups; selecting one without variants simply yields base values.
void GameConfig::SetParamsGroupForCohort(ParamGroupTypes group) { selectedGroupForCohort = group; }

// The enum's number is the index into this array, so the names must stand in the order of the
// enum's values. A new group needs its name at the matching position, or the later groups get the
// wrong names.
std::string GameConfig::GroupName(ParamGroupTypes group) {
    static const char* const names[] = {"not_in_cohort_group",
                                        "ParamsOnStart_group",
                                        "ADStartShowOnLevelParams_group",
                                        "RatePopupShowLevel_group",
                                        "RatePopupShowInFirstSession_group",
                                        "AdShowIntervalInterstitial_group",
                                        "BannerAdsShowAtLevel_group",
                                        "ModesTime_group",
                                        "TutorEnabled_group",
                                        "LevelsConfig_group",
                                        "Timer_group",
                                        "GDPRPopupShowOnFinishLevel1_group",
                                        "AdShowIntervalInterstitialByRewarded_group",
                                        "ATTContextScreenEnabled_group",
                                        "BannerAdNotActiveInFirsSession_group",
                                        "FreeHintEveryDay_group",
                                        "TutorForBonusLevel2Active_group",
                                        "TutorForBonusLevels_Active_group"};
    // There are 18 names, so 0 to 17 are valid; -1 or 18 gives an empty string instead of reading
    // outside the array.
    const int n = static_cast<int>(group);
    if (n < 0 || n >= static_cast<int>(std::size(names))) return {};
    return names[n];
}

namespace {

// The seconds in a day, 24 * 60 * 60, used as the upper limit for most durations below.
constexpr int kDay = 86'400;
constexpr int kLevels = 1'000'000;
constexpr int kHints = 9'999;

// The range of every integer value of the document. A field X and its variants X_B and X_C share the
// range of X (a variant may also be -1, "not set"); the fields that exist only as variants (groups
// only) are listed by their name without the suffix.
struct Range {
    std::string_view stem;
    // Both limits are inclusive.
    int min;
    int max;
};
// Each integer field that Validate visits needs a row here, or validation fails. Rows are found by
// bare name without the section, so fields of the same name in two sections would share a range.
// The largest computed limit, 10 * 366 * 86,400 = 316,224,000, still fits in an int.
constexpr Range kRanges[] = {
    {"RatePopupShowLevel", 0, kLevels},
    {"RatePopupShowInFirstSession", 0, 1},
    {"AdShowIntervalInterstitial", 0, kDay},
    {"AdShowIntervalInterstitialByRewarded", 0, kDay},
    {"BannerAdsShowAtLevel", 0, kLevels},
    {"TutorEnabled", 0, 1},
    {"LevelsConfig", 0, 1},
    {"Timer", 0, kDay},
    {"GDPRPopupShowOnFinishLevel1", 0, 1},
    {"ATTContextScreenEnabled", 0, 1},
    {"BannerAdNotActiveInFirsSession", 0, 1},
    {"FreeHintEveryDay", 0, 1},
    {"TutorForBonusLevel2Active", 0, 1},
    {"TutorForBonusLevels_Active", 0, 1},
    {"CohortAllTypes_UsersPercentage", 0, 100},
    {"CohortMainParamsCount", 0, 100},
    {"VibroSuccessMSec", 0, 10'000},
    {"ConfigVersion", 0, std::numeric_limits<int>::max()},
    {"MaxLoopLevel", 1, GameConfig::MaxLoopLevelLimit},
    {"SoundsAndMusicActive", 0, 1},
    {"RateUsPopupLogic", 0, 1},
    {"Ads_AdaptiveBannerActive", 0, 1},
    {"DLC_Active", 0, 1},
    {"DLC_ScenesBeginLoadAtLevel", 0, GameConfig::MaxLoopLevelLimit},
    {"DLC_ScenesToCache", 0, 100},
    {"DLC_ScenesToCacheAfterDLCLevel", 0, 100},
    // ParamsOnStart
    {"bombSecs", 0, kDay},
    {"tutorBombSecs", 0, kDay},
    {"missClickPenalty", 0, kDay},
    {"hintCount", 0, kHints},
    {"rewardTime_standartMode", 0, kDay},
    {"rewardHint_standartMode", 0, kHints},
    {"rewardTime_bombMode", 0, kDay},
    {"rewardHint_bombMode", 0, kHints},
    {"LifeCount", 0, 1000},
    {"NextLifeSecs", 0, kDay},
    {"MaxLifeCount", 0, 1000},
    // InterstitialsLevelStart
    {"ADStartShowOnLevel_PauseResumeRestart", 0, kLevels},
    {"ADStartShowOnLevel_GameNextLevel", 0, kLevels},
    {"ADStartShowOnLevel_GameRestart", 0, kLevels},
    {"ADStartShowOnLevel_StartLevelStart", 0, kLevels},
    // ModesTime
    {"standart_time", 0, kDay},
    {"silhouette_time", 0, kDay},
    {"bomb_time", 0, kDay},
    // LockGameIfNoInternetFeature
    {"Active", 0, 1},
    {"StartAfterSeconds", 0, 10 * 366 * kDay},
    {"AvailableLevelsCountPerSession", 0, kLevels},
};

// The match is exact and case-sensitive. The pointer leads into the constant table, so it stays
// valid; nullptr means the field has no row.
const Range* RangeOf(std::string_view stem) {
    for (const Range& r : kRanges)
        if (r.stem == stem) return &r;
    return nullptr;
}

// Walks the document's fields and keeps the first value outside its range.
class RangeCheck {
public:
    // The error string is held by reference and handed on to nested checks, so a failure inside a
    // section is seen by the outer walk too. The string must outlive the checker.
    RangeCheck(std::string prefix, std::string& error) : mPrefix(std::move(prefix)), mError(error) {}

    // Strips a variant's suffix to find its range: "Timer_B" is looked up as "Timer", 0 to 86,400.
    // There 60 and -1 pass, while -2 is reported. For plain "Timer", -1 is an error, because a
    // base value has no "not set" state.
    void operator()(std::string_view name, int& value) {
        // The field list cannot be stopped halfway, so once an error is recorded the remaining
        // visits return at once and the first error survives.
        if (!mError.empty()) return;
        const bool variant = name.size() > 2 && (name.ends_with("_B") || name.ends_with("_C"));
        const Range* range = RangeOf(variant ? name.substr(0, name.size() - 2) : name);
        if (!range) {
            // A field without a row is an error rather than a pass, so a new integer field cannot
            // slip through unchecked.
            mError = mPrefix + std::string(name) + " has no range";
            return;
        }
        if (variant && value == -1) return;
        if (value >= range->min && value <= range->max) return;
        mError = mPrefix + std::string(name) + " is " + std::to_string(value) + ", it must " +
                 (variant ? "be -1 (not set) or " : "") + "lie between " + std::to_string(range->min) + " and " +
                 std::to_string(range->max);
    }
    // Floats have no range table; the only values refused are NaN and the infinities.
    void operator()(std::string_view name, float& value) {
        if (mError.empty() && !std::isfinite(value)) mError = mPrefix + std::string(name) + " is not a finite number";
    }
    // Takes every field that is neither int nor float, so such a type must offer Fields itself or
    // the code does not compile. The longer prefix gives full paths: bombSecs inside a section
    // visited as ParamsOnStart is reported as "ParamsOnStart.bombSecs".
    template <class Section>
    void operator()(std::string_view name, Section& section) {
        if (!mError.empty()) return;
        RangeCheck nested(mPrefix + std::string(name) + ".", mError);
        section.Fields(nested);
    }

private:
    std::string mPrefix;
    std::string& mError;
};

}  // namespace

// Returns an empty string when all is well, else the first problem found, starting with the
// resource path. Single values are checked before the rules that link two fields, since a pair can
// be wrong while both values are in range: a percentage of 10 with a count of 0 passes the table
// but fails the cohort rule.
std::string GameConfig::Validate() const {
    const std::string where = std::string(ResourcePath) + ": ";
    std::string error;
    GameConfig fields = *this;  // the field list hands out references; the copy keeps this one const
    RangeCheck check({}, error);
    fields.Fields(check);
    if (!error.empty()) return where + error;
    // A count of cohort values is needed only when players are drawn into tests.
    if (CohortAllTypes_UsersPercentage >= 1 && CohortMainParamsCount < 1)
        return where + "CohortMainParamsCount is " + std::to_string(CohortMainParamsCount) +
               ", it must be at least 1 while CohortAllTypes_UsersPercentage is " +
               std::to_string(CohortAllTypes_UsersPercentage);
    // Level 1 ships with the game; downloading can begin at level 2 at the earliest.
    if (DLC_Active == 1 && DLC_ScenesBeginLoadAtLevel < 2)
        return where + "DLC_ScenesBeginLoadAtLevel is " + std::to_string(DLC_ScenesBeginLoadAtLevel) +
               ", it must be at least 2 while DLC_Active is 1";
    return {};
}

// A variant counts only if its group is the selected one and the player is in cohort B or C. With
// base 3, B = 5 and C = -1 in the selected group, cohort B gets 5, cohort C falls back to 3 and
// control gets 3. When another group is selected, everyone gets 3.
int GameConfig::ResolveCohortValue(ParamGroupTypes group, int base, int variantB, int variantC) {
    if (selectedGroupForCohort != group) return base;
    // The cohort is compared as a plain number, so control (100) and any number that is neither 0
    // nor 1 keep the base value.
    const int cohort = GlobalGameData::CurrentCohortType();
    int chosen = base;
    if (cohort == static_cast<int>(CohortTypes::B)) chosen = variantB;
    else if (cohort == static_cast<int>(CohortTypes::C)) chosen = variantC;
    // This fallback keeps the "not set" marker from reaching the game as if it were a level or a
    // duration.
    return chosen == -1 ? base : chosen;
}

// Nothing is cached here or in the getters below: a change of group or cohort shows at the next
// call. The group passed must be the one GetAvailableParamGroups ties to these same fields, or the
// test would open one parameter and vary another.
int GameConfig::GetRatePopupShowLevel() const {
    return ResolveCohortValue(G::RatePopupShowLevel_group, RatePopupShowLevel, RatePopupShowLevel_B, RatePopupShowLevel_C);
}
int GameConfig::GetRatePopupShowInFirstSession() const {
    return ResolveCohortValue(G::RatePopupShowInFirstSession_group, RatePopupShowInFirstSession,
                              RatePopupShowInFirstSession_B, RatePopupShowInFirstSession_C);
}
int GameConfig::GetAdShowIntervalInterstitial() const {
    return ResolveCohortValue(G::AdShowIntervalInterstitial_group, AdShowIntervalInterstitial,
                              AdShowIntervalInterstitial_B, AdShowIntervalInterstitial_C);
}
// This interval has a group of its own, apart from the plain interstitial interval. As one group
// is selected at a time, a player never gets test values for both.
int GameConfig::GetAdShowIntervalInterstitialByRewarded() const {
    return ResolveCohortValue(G::AdShowIntervalInterstitialByRewarded_group, AdShowIntervalInterstitialByRewarded,
                              AdShowIntervalInterstitialByRewarded_B, AdShowIntervalInterstitialByRewarded_C);
}
int GameConfig::GetBannerAdsShowAtLevel() const {
    return ResolveCohortValue(G::BannerAdsShowAtLevel_group, BannerAdsShowAtLevel, BannerAdsShowAtLevel_B,
                              BannerAdsShowAtLevel_C);
}
// The comparison with 1 comes after the cohort choice, so an unset variant has already been
// replaced by the base. With base 1 and B = 0, cohort B gets false and control gets true. The
// other bool getters work the same way.
bool GameConfig::GetLevelsConfig() const {
    return ResolveCohortValue(G::LevelsConfig_group, LevelsConfig, LevelsConfig_B, LevelsConfig_C) == 1;
}
bool GameConfig::GetGDPRPopupShowOnFinishLevel1() const {
    return ResolveCohortValue(G::GDPRPopupShowOnFinishLevel1_group, GDPRPopupShowOnFinishLevel1,
                              GDPRPopupShowOnFinishLevel1_B, GDPRPopupShowOnFinishLevel1_C) == 1;
}
bool GameConfig::GetBannerAdNotActiveInFirsSession() const {
    return ResolveCohortValue(G::BannerAdNotActiveInFirsSession_group, BannerAdNotActiveInFirsSession,
                              BannerAdNotActiveInFirsSession_B, BannerAdNotActiveInFirsSession_C) == 1;
}
bool GameConfig::GetFreeHintEveryDay() const {
    return ResolveCohortValue(G::FreeHintEveryDay_group, FreeHintEveryDay, FreeHintEveryDay_B, FreeHintEveryDay_C) == 1;
}

// Pastes one name into the getter, the base field and its two variants, so they cannot be
// mismatched. All getters made here share one group, so a player in that test gets the whole set
// of variants together, while each variant left at -1 falls back to its own base.
#define QUARROW_START_GETTER(name)                                                              \
    int GameConfig::StartParams::Get##name() const {                                            \
        return ResolveCohortValue(G::ParamsOnStart_group, name, name##_B, name##_C);           \
    }
// Expands to GetbombSecs(), which resolves bombSecs, bombSecs_B and bombSecs_C. A new parameter
// needs those three fields and the getter's declaration in the struct, plus its B value in the
// ParamsOnStart_group test of GetAvailableParamGroups.
QUARROW_START_GETTER(bombSecs)
QUARROW_START_GETTER(tutorBombSecs)
QUARROW_START_GETTER(missClickPenalty)
QUARROW_START_GETTER(hintCount)
QUARROW_START_GETTER(rewardTime_standartMode)
QUARROW_START_GETTER(rewardHint_standartMode)
QUARROW_START_GETTER(rewardTime_bombMode)
QUARROW_START_GETTER(rewardHint_bombMode)
#undef QUARROW_START_GETTER

#define QUARROW_AD_GETTER(name)                                                                 \
    int GameConfig::ADStartShowOnLevelParams::Get##name() const {                               \
        return ResolveCohortValue(G::ADStartShowOnLevelParams_group, name, name##_B, name##_C); \
    }
QUARROW_AD_GETTER(ADStartShowOnLevel_PauseResumeRestart)
QUARROW_AD_GETTER(ADStartShowOnLevel_GameNextLevel)
QUARROW_AD_GETTER(ADStartShowOnLevel_GameRestart)
QUARROW_AD_GETTER(ADStartShowOnLevel_StartLevelStart)
#undef QUARROW_AD_GETTER

}  // namespace brenlow::game
