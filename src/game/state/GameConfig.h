#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/RateGameScreenLogicTypes.h"

namespace brenlow::game {

/// The shipped tuning document ("platforms/android/GameConfig") with its A/B variants. A field X with
/// variants X_B and X_C is read through the cohort rule: only the group selected for this player, and
/// only in cohorts B and C, reads a variant; a variant of -1 means "not set" and falls back to X.
class GameConfig {
public:
    /// The parameter groups an A/B test can cover; numbers are stored and reported.
    enum class ParamGroupTypes : int {
        not_in_cohort_group = 0,                    ///< no test
        ParamsOnStart_group = 1,                    ///< start values
        ADStartShowOnLevelParams_group = 2,         ///< first interstitial levels
        RatePopupShowLevel_group = 3,               ///< rate popup level
        RatePopupShowInFirstSession_group = 4,      ///< rate popup in the first session
        AdShowIntervalInterstitial_group = 5,       ///< interstitial pacing
        BannerAdsShowAtLevel_group = 6,             ///< first banner level
        ModesTime_group = 7,                        ///< mode times
        TutorEnabled_group = 8,                     ///< tutorial switch
        LevelsConfig_group = 9,                     ///< catalogue variants
        Timer_group = 10,                           ///< timer
        GDPRPopupShowOnFinishLevel1_group = 11,     ///< consent popup after level 1
        AdShowIntervalInterstitialByRewarded_group = 12,  ///< pacing after a rewarded ad
        ATTContextScreenEnabled_group = 13,         ///< tracking context screen
        BannerAdNotActiveInFirsSession_group = 14,  ///< no banner in the first session
        FreeHintEveryDay_group = 15,                ///< daily free hint
        TutorForBonusLevel2Active_group = 16,       ///< bonus level 2 tutorial
        TutorForBonusLevels_Active_group = 17,      ///< bonus levels tutorial
    };

    /// Start values (section ParamsOnStart).
    struct StartParams {
        int bombSecs = 0, bombSecs_B = -1, bombSecs_C = -1;                                     ///< bomb seconds
        int tutorBombSecs = 0, tutorBombSecs_B = -1, tutorBombSecs_C = -1;                      ///< tutorial bomb seconds
        int missClickPenalty = 0, missClickPenalty_B = -1, missClickPenalty_C = -1;             ///< miss penalty
        int hintCount = 0, hintCount_B = -1, hintCount_C = -1;                                  ///< hints of a new install
        int rewardTime_standartMode = 0, rewardTime_standartMode_B = -1, rewardTime_standartMode_C = -1;  ///< reward time
        int rewardHint_standartMode = 0, rewardHint_standartMode_B = -1, rewardHint_standartMode_C = -1;  ///< reward hints
        int rewardTime_bombMode = 0, rewardTime_bombMode_B = -1, rewardTime_bombMode_C = -1;  ///< bomb reward time
        int rewardHint_bombMode = 0, rewardHint_bombMode_B = -1, rewardHint_bombMode_C = -1;  ///< bomb reward hints
        int LifeCount_B = -1, LifeCount_C = -1;                                               ///< not read
        int NextLifeSecs = 60, NextLifeSecs_B = -1, NextLifeSecs_C = -1;                      ///< not read
        int MaxLifeCount = 3, MaxLifeCount_B = -1, MaxLifeCount_C = -1;                       ///< not read

        /// Cohort-aware bombSecs.
        int GetbombSecs() const;
        /// Cohort-aware tutorBombSecs.
        int GettutorBombSecs() const;
        /// Cohort-aware missClickPenalty.
        int GetmissClickPenalty() const;
        /// Cohort-aware hintCount: hints given on a fresh installation.
        int GethintCount() const;
        /// Cohort-aware rewardTime_standartMode.
        int GetrewardTime_standartMode() const;
        /// Cohort-aware rewardHint_standartMode.
        int GetrewardHint_standartMode() const;
        /// Cohort-aware rewardTime_bombMode.
        int GetrewardTime_bombMode() const;
        /// Cohort-aware rewardHint_bombMode.
        int GetrewardHint_bombMode() const;

        /// Field list for JSON.
        template <class V>
        void Fields(V& v) {
            v("bombSecs", bombSecs), v("bombSecs_B", bombSecs_B), v("bombSecs_C", bombSecs_C);
            v("tutorBombSecs", tutorBombSecs), v("tutorBombSecs_B", tutorBombSecs_B), v("tutorBombSecs_C", tutorBombSecs_C);
            v("missClickPenalty", missClickPenalty), v("missClickPenalty_B", missClickPenalty_B),
                v("missClickPenalty_C", missClickPenalty_C);
            v("hintCount", hintCount), v("hintCount_B", hintCount_B), v("hintCount_C", hintCount_C);
            v("rewardTime_standartMode", rewardTime_standartMode), v("rewardTime_standartMode_B", rewardTime_standartMode_B),
                v("rewardTime_standartMode_C", rewardTime_standartMode_C);
            v("rewardHint_standartMode", rewardHint_standartMode), v("rewardHint_standartMode_B", rewardHint_standartMode_B),
                v("rewardHint_standartMode_C", rewardHint_standartMode_C);
            v("rewardTime_bombMode", rewardTime_bombMode), v("rewardTime_bombMode_B", rewardTime_bombMode_B),
                v("rewardTime_bombMode_C", rewardTime_bombMode_C);
            v("rewardHint_bombMode", rewardHint_bombMode), v("rewardHint_bombMode_B", rewardHint_bombMode_B),
                v("rewardHint_bombMode_C", rewardHint_bombMode_C);
            v("LifeCount_B", LifeCount_B), v("LifeCount_C", LifeCount_C);
            v("NextLifeSecs", NextLifeSecs), v("NextLifeSecs_B", NextLifeSecs_B), v("NextLifeSecs_C", NextLifeSecs_C);
            v("MaxLifeCount", MaxLifeCount), v("MaxLifeCount_B", MaxLifeCount_B), v("MaxLifeCount_C", MaxLifeCount_C);
        }
    };

    /// First level per interstitial placement (section InterstitialsLevelStart).
    struct ADStartShowOnLevelParams {
        int ADStartShowOnLevel_PauseResumeRestart = 3, ADStartShowOnLevel_PauseResumeRestart_B = -1,
            ADStartShowOnLevel_PauseResumeRestart_C = -1;  ///< pause / resume / restart
        int ADStartShowOnLevel_GameNextLevel = 2, ADStartShowOnLevel_GameNextLevel_B = -1,
            ADStartShowOnLevel_GameNextLevel_C = -1;  ///< next level
        int ADStartShowOnLevel_GameRestart = 2, ADStartShowOnLevel_GameRestart_B = -1,
            ADStartShowOnLevel_GameRestart_C = -1;  ///< restart
        int ADStartShowOnLevel_StartLevelStart = 3, ADStartShowOnLevel_StartLevelStart_B = -1,
            ADStartShowOnLevel_StartLevelStart_C = -1;  ///< level start

        /// Cohort-aware first level for the pause/resume/restart placement.
        int GetADStartShowOnLevel_PauseResumeRestart() const;
        /// Cohort-aware first level for the next-level placement.
        int GetADStartShowOnLevel_GameNextLevel() const;
        /// Cohort-aware first level for the restart placement.
        int GetADStartShowOnLevel_GameRestart() const;
        /// Cohort-aware first level for the level-start placement.
        int GetADStartShowOnLevel_StartLevelStart() const;

        /// Field list for JSON.
        template <class V>
        void Fields(V& v) {
            v("ADStartShowOnLevel_PauseResumeRestart", ADStartShowOnLevel_PauseResumeRestart);
            v("ADStartShowOnLevel_PauseResumeRestart_B", ADStartShowOnLevel_PauseResumeRestart_B);
            v("ADStartShowOnLevel_PauseResumeRestart_C", ADStartShowOnLevel_PauseResumeRestart_C);
            v("ADStartShowOnLevel_GameNextLevel", ADStartShowOnLevel_GameNextLevel);
            v("ADStartShowOnLevel_GameNextLevel_B", ADStartShowOnLevel_GameNextLevel_B);
            v("ADStartShowOnLevel_GameNextLevel_C", ADStartShowOnLevel_GameNextLevel_C);
            v("ADStartShowOnLevel_GameRestart", ADStartShowOnLevel_GameRestart);
            v("ADStartShowOnLevel_GameRestart_B", ADStartShowOnLevel_GameRestart_B);
            v("ADStartShowOnLevel_GameRestart_C", ADStartShowOnLevel_GameRestart_C);
            v("ADStartShowOnLevel_StartLevelStart", ADStartShowOnLevel_StartLevelStart);
            v("ADStartShowOnLevel_StartLevelStart_B", ADStartShowOnLevel_StartLevelStart_B);
            v("ADStartShowOnLevel_StartLevelStart_C", ADStartShowOnLevel_StartLevelStart_C);
        }
    };

    /// Mode times (section ModesTime); only opens its group.
    struct ModesTimes {
        int standart_time_B = -1, standart_time_C = -1;      ///< standard mode
        int silhouette_time_B = -1, silhouette_time_C = -1;  ///< silhouette mode
        int bomb_time_B = -1, bomb_time_C = -1;              ///< bomb mode

        /// Field list for JSON.
        template <class V>
        void Fields(V& v) {
            v("standart_time_B", standart_time_B), v("standart_time_C", standart_time_C);
            v("silhouette_time_B", silhouette_time_B), v("silhouette_time_C", silhouette_time_C);
            v("bomb_time_B", bomb_time_B), v("bomb_time_C", bomb_time_C);
        }
    };

    /// The connectivity lock (section LockGameIfNoInternetFeature).
    struct LockGameIfNoInternetFeatureClass {
        int Active = 0;                          ///< 1: the lock is on
        int StartAfterSeconds = 10;              ///< seconds after the install date
        int AvailableLevelsCountPerSession = 3;  ///< levels allowed offline per session

        /// Field list for JSON.
        template <class V>
        void Fields(V& v) {
            v("Active", Active), v("StartAfterSeconds", StartAfterSeconds);
            v("AvailableLevelsCountPerSession", AvailableLevelsCountPerSession);
        }
    };

    int RatePopupShowLevel = 2, RatePopupShowLevel_B = -1, RatePopupShowLevel_C = -1;  ///< rate popup level
    int RatePopupShowInFirstSession = 1, RatePopupShowInFirstSession_B = -1,
        RatePopupShowInFirstSession_C = -1;  ///< rate popup in the first session
    int AdShowIntervalInterstitial = 90, AdShowIntervalInterstitial_B = -1,
        AdShowIntervalInterstitial_C = -1;  ///< interstitial pacing, seconds
    int AdShowIntervalInterstitialByRewarded = 90, AdShowIntervalInterstitialByRewarded_B = -1,
        AdShowIntervalInterstitialByRewarded_C = -1;  ///< pacing after a rewarded ad, seconds
    int BannerAdsShowAtLevel = 0, BannerAdsShowAtLevel_B = -1, BannerAdsShowAtLevel_C = -1;  ///< first banner level
    int TutorEnabled_B = -1, TutorEnabled_C = -1;                                          ///< groups only
    int LevelsConfig = 0, LevelsConfig_B = -1, LevelsConfig_C = -1;  ///< 1: catalogue cohort variants
    int Timer_B = -1, Timer_C = -1;                                   ///< groups only
    int GDPRPopupShowOnFinishLevel1 = 0, GDPRPopupShowOnFinishLevel1_B = -1,
        GDPRPopupShowOnFinishLevel1_C = -1;                              ///< consent after level 1
    int ATTContextScreenEnabled_B = -1, ATTContextScreenEnabled_C = -1;  ///< groups only
    int BannerAdNotActiveInFirsSession = 0, BannerAdNotActiveInFirsSession_B = -1,
        BannerAdNotActiveInFirsSession_C = -1;                                   ///< no banner in session 1
    int FreeHintEveryDay = 0, FreeHintEveryDay_B = -1, FreeHintEveryDay_C = -1;  ///< daily free hint
    int TutorForBonusLevel2Active_B = -1, TutorForBonusLevel2Active_C = -1;      ///< groups only
    int TutorForBonusLevels_Active_B = -1, TutorForBonusLevels_Active_C = -1;    ///< groups only
    int CohortAllTypes_UsersPercentage = 0;  ///< share of players in a test, 0..100
    int CohortMainParamsCount = 0;           ///< cohort values drawn from
    int VibroSuccessMSec = 0;                ///< vibration on a solved level, ms
    float CorrectEraseMinValue = 1.0f;       ///< not read
    int ConfigVersion = 0;                   ///< a change re-runs the cohort assignment
    int MaxLoopLevel = 0;                    ///< distinct levels before numbering wraps
    int SoundsAndMusicActive = 0;            ///< 1: sound and music switches usable
    int RateUsPopupLogic = 0;                ///< RateGameScreenLogicTypes
    int Ads_AdaptiveBannerActive = 0;        ///< 1: adaptive banners
    int DLC_Active = 0;                      ///< 1: later scenes are downloaded
    int DLC_ScenesBeginLoadAtLevel = 0;      ///< first downloaded level within a pass
    int DLC_ScenesToCache = 0;               ///< scenes fetched ahead
    int DLC_ScenesToCacheAfterDLCLevel = 5;  ///< scenes fetched ahead once downloading began
    StartParams ParamsOnStart;                                       ///< start values
    ADStartShowOnLevelParams InterstitialsLevelStart;                ///< interstitial start levels
    ModesTimes ModesTime;                                            ///< mode times
    LockGameIfNoInternetFeatureClass LockGameIfNoInternetFeature;    ///< connectivity lock

    /// The group this player tests; not_in_cohort_group until the assignment ran.
    static ParamGroupTypes selectedGroupForCohort;

    /// The resource path of the shipped document.
    static constexpr std::string_view ResourcePath = "platforms/android/GameConfig";

    /// Loads and parses the shipped document; none when it is missing, empty or malformed.
    static std::optional<GameConfig> LoadCnfg();
    /// The document from the resource's text as LoadCnfg reads it: line feeds removed, the text
    /// logged, then parsed; none when it is empty or malformed.
    static std::optional<GameConfig> FromDocumentText(std::string_view resourceText);
    /// Parses a document; none (with an error line) when it is malformed.
    static std::optional<GameConfig> CreateFromJSON(std::string_view text);
    /// The groups open for testing (a B variant set), or the single entry not_in_cohort_group.
    std::vector<ParamGroupTypes> GetAvailableParamGroups() const;
    /// Sets the group this player tests.
    static void SetParamsGroupForCohort(ParamGroupTypes group);
    /// The enum name of a group ("" for a number outside the enum).
    static std::string GroupName(ParamGroupTypes group);
    /// The most distinct levels a catalogue may hold (the start walks every one of them).
    static constexpr int MaxLoopLevelLimit = 10'000;

    /// One line naming the first value outside its range (every value has one) or the first rule the
    /// document breaks, or "" when it is usable.
    std::string Validate() const;

    /// The cohort rule: `base` unless `group` is selected and the player's cohort variant is set.
    static int ResolveCohortValue(ParamGroupTypes group, int base, int variantB, int variantC);

    /// Cohort-aware RatePopupShowLevel.
    int GetRatePopupShowLevel() const;
    /// Cohort-aware RatePopupShowInFirstSession.
    int GetRatePopupShowInFirstSession() const;
    /// Cohort-aware AdShowIntervalInterstitial.
    int GetAdShowIntervalInterstitial() const;
    /// Cohort-aware AdShowIntervalInterstitialByRewarded.
    int GetAdShowIntervalInterstitialByRewarded() const;
    /// Cohort-aware BannerAdsShowAtLevel.
    int GetBannerAdsShowAtLevel() const;
    /// Cohort-aware LevelsConfig is 1.
    bool GetLevelsConfig() const;
    /// Cohort-aware GDPRPopupShowOnFinishLevel1 is 1.
    bool GetGDPRPopupShowOnFinishLevel1() const;
    /// Cohort-aware BannerAdNotActiveInFirsSession is 1.
    bool GetBannerAdNotActiveInFirsSession() const;
    /// Cohort-aware FreeHintEveryDay is 1.
    bool GetFreeHintEveryDay() const;

    /// Field list for JSON, in declaration order.
    template <class V>
    void Fields(V& v) {
        v("RatePopupShowLevel", RatePopupShowLevel), v("RatePopupShowLevel_B", RatePopupShowLevel_B),
            v("RatePopupShowLevel_C", RatePopupShowLevel_C);
        v("RatePopupShowInFirstSession", RatePopupShowInFirstSession),
            v("RatePopupShowInFirstSession_B", RatePopupShowInFirstSession_B),
            v("RatePopupShowInFirstSession_C", RatePopupShowInFirstSession_C);
        v("AdShowIntervalInterstitial", AdShowIntervalInterstitial),
            v("AdShowIntervalInterstitial_B", AdShowIntervalInterstitial_B),
            v("AdShowIntervalInterstitial_C", AdShowIntervalInterstitial_C);
        v("AdShowIntervalInterstitialByRewarded", AdShowIntervalInterstitialByRewarded),
            v("AdShowIntervalInterstitialByRewarded_B", AdShowIntervalInterstitialByRewarded_B),
            v("AdShowIntervalInterstitialByRewarded_C", AdShowIntervalInterstitialByRewarded_C);
        v("BannerAdsShowAtLevel", BannerAdsShowAtLevel), v("BannerAdsShowAtLevel_B", BannerAdsShowAtLevel_B),
            v("BannerAdsShowAtLevel_C", BannerAdsShowAtLevel_C);
        v("TutorEnabled_B", TutorEnabled_B), v("TutorEnabled_C", TutorEnabled_C);
        v("LevelsConfig", LevelsConfig), v("LevelsConfig_B", LevelsConfig_B), v("LevelsConfig_C", LevelsConfig_C);
        v("Timer_B", Timer_B), v("Timer_C", Timer_C);
        v("GDPRPopupShowOnFinishLevel1", GDPRPopupShowOnFinishLevel1),
            v("GDPRPopupShowOnFinishLevel1_B", GDPRPopupShowOnFinishLevel1_B),
            v("GDPRPopupShowOnFinishLevel1_C", GDPRPopupShowOnFinishLevel1_C);
        v("ATTContextScreenEnabled_B", ATTContextScreenEnabled_B), v("ATTContextScreenEnabled_C", ATTContextScreenEnabled_C);
        v("BannerAdNotActiveInFirsSession", BannerAdNotActiveInFirsSession),
            v("BannerAdNotActiveInFirsSession_B", BannerAdNotActiveInFirsSession_B),
            v("BannerAdNotActiveInFirsSession_C", BannerAdNotActiveInFirsSession_C);
        v("FreeHintEveryDay", FreeHintEveryDay), v("FreeHintEveryDay_B", FreeHintEveryDay_B),
            v("FreeHintEveryDay_C", FreeHintEveryDay_C);
        v("TutorForBonusLevel2Active_B", TutorForBonusLevel2Active_B),
            v("TutorForBonusLevel2Active_C", TutorForBonusLevel2Active_C);
        v("TutorForBonusLevels_Active_B", TutorForBonusLevels_Active_B),
            v("TutorForBonusLevels_Active_C", TutorForBonusLevels_Active_C);
        v("CohortAllTypes_UsersPercentage", CohortAllTypes_UsersPercentage);
        v("CohortMainParamsCount", CohortMainParamsCount);
        v("VibroSuccessMSec", VibroSuccessMSec);
        v("CorrectEraseMinValue", CorrectEraseMinValue);
        v("ConfigVersion", ConfigVersion);
        v("MaxLoopLevel", MaxLoopLevel);
        v("SoundsAndMusicActive", SoundsAndMusicActive);
        v("RateUsPopupLogic", RateUsPopupLogic);
        v("Ads_AdaptiveBannerActive", Ads_AdaptiveBannerActive);
        v("DLC_Active", DLC_Active);
        v("DLC_ScenesBeginLoadAtLevel", DLC_ScenesBeginLoadAtLevel);
        v("DLC_ScenesToCache", DLC_ScenesToCache);
        v("DLC_ScenesToCacheAfterDLCLevel", DLC_ScenesToCacheAfterDLCLevel);
        v("ParamsOnStart", ParamsOnStart);
        v("InterstitialsLevelStart", InterstitialsLevelStart);
        v("ModesTime", ModesTime);
        v("LockGameIfNoInternetFeature", LockGameIfNoInternetFeature);
    }
};

}  // namespace brenlow::game
