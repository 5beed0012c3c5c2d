#include "game/state/GameConfig.h"

#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceText.h"
#include "engine/resources/Resources.h"
#include "game/state/CohortTypes.h"
#include "game/state/GlobalGameData.h"

namespace brenlow::game {

GameConfig::ParamGroupTypes GameConfig::selectedGroupForCohort = GameConfig::ParamGroupTypes::not_in_cohort_group;

namespace {

using G = GameConfig::ParamGroupTypes;

}  // namespace

std::optional<GameConfig> GameConfig::LoadCnfg() {
    std::string text;
    if (auto loaded = engine::Resources::LoadText(ResourcePath)) text = std::move(*loaded);
    return FromDocumentText(text);
}

std::optional<GameConfig> GameConfig::FromDocumentText(std::string_view resourceText) {
    const std::string text = engine::ResourceText::RemoveLineFeeds(resourceText);
    engine::Log::Info("got GameConfig.json:" + text);
    if (text.empty()) return std::nullopt;
    return CreateFromJSON(text);
}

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

std::vector<GameConfig::ParamGroupTypes> GameConfig::GetAvailableParamGroups() const {
    const StartParams& s = ParamsOnStart;
    const ADStartShowOnLevelParams& a = InterstitialsLevelStart;
    const ModesTimes& m = ModesTime;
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
    if (open.empty()) open.push_back(G::not_in_cohort_group);
    return open;
}

void GameConfig::SetParamsGroupForCohort(ParamGroupTypes group) { selectedGroupForCohort = group; }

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
    const int n = static_cast<int>(group);
    if (n < 0 || n >= static_cast<int>(std::size(names))) return {};
    return names[n];
}

std::string GameConfig::Validate() const {
    const std::string where = std::string(ResourcePath) + ": ";
    if (MaxLoopLevel < 1) return where + "MaxLoopLevel is " + std::to_string(MaxLoopLevel) + ", it must be at least 1";
    if (CohortMainParamsCount < 1)
        return where + "CohortMainParamsCount is " + std::to_string(CohortMainParamsCount) + ", it must be at least 1";
    if (CohortAllTypes_UsersPercentage < 0 || CohortAllTypes_UsersPercentage > 100)
        return where + "CohortAllTypes_UsersPercentage is " + std::to_string(CohortAllTypes_UsersPercentage) +
               ", it must lie between 0 and 100";
    return {};
}

int GameConfig::ResolveCohortValue(ParamGroupTypes group, int base, int variantB, int variantC) {
    if (selectedGroupForCohort != group) return base;
    const int cohort = GlobalGameData::CurrentCohortType();
    int chosen = base;
    if (cohort == static_cast<int>(CohortTypes::B)) chosen = variantB;
    else if (cohort == static_cast<int>(CohortTypes::C)) chosen = variantC;
    return chosen == -1 ? base : chosen;
}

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
int GameConfig::GetAdShowIntervalInterstitialByRewarded() const {
    return ResolveCohortValue(G::AdShowIntervalInterstitialByRewarded_group, AdShowIntervalInterstitialByRewarded,
                              AdShowIntervalInterstitialByRewarded_B, AdShowIntervalInterstitialByRewarded_C);
}
int GameConfig::GetBannerAdsShowAtLevel() const {
    return ResolveCohortValue(G::BannerAdsShowAtLevel_group, BannerAdsShowAtLevel, BannerAdsShowAtLevel_B,
                              BannerAdsShowAtLevel_C);
}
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

#define QUARROW_START_GETTER(name)                                                              \
    int GameConfig::StartParams::Get##name() const {                                            \
        return ResolveCohortValue(G::ParamsOnStart_group, name, name##_B, name##_C);           \
    }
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
